#pragma once
// A banner of an advertising network: a strip shown at the top of the screen or hidden.

class AdBanner {
  public:
    virtual ~AdBanner() = default;

    virtual void showAtTop() = 0;
    virtual void hide() = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
};
