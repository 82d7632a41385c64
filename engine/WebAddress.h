#pragma once
// Whether a text is a well-formed http:// or https:// web address that may be handed to the
// platform's browser: no other scheme, no user@host form, a plain host name or IP literal,
// an optional port, and after the host only URL characters (less the ones a shell acts on)
// and well-formed '%' escapes; at most 2048 characters.

#include <string_view>

namespace engine {

[[nodiscard]] bool isOpenableWebAddress(std::string_view address);

}  // namespace engine
