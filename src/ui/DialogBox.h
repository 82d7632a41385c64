#pragma once
// A panel that closes itself: its close button hides the component's own object.

#include "engine/Component.h"

class DialogBox : public engine::Component {
  public:
    void clickClose();
    [[nodiscard]] std::string typeName() const override { return "DialogBox"; }
};
