/*
 * Translates scancodes to texts and back, so that a text made from a code yields that code again.
 * A single list of pairs feeds two hash maps, one for each direction, which are built together at
 * the first look-up and only read afterwards. Both public functions try their map first and use
 * the underscore form for codes outside the list. Neither throws for an unknown value itself: they
 * log an error line and still return a result.
 */
#include "util/libs/sdl/scancode_names.hpp"

#include <SDL_scancode.h>

#include <string>
#include <unordered_map>
#include <utility>

#include <boost/lexical_cast.hpp>

#include "util/log_format.hpp"

namespace corvane {

namespace {

// SDL's scancode constant names without the prefix, so the codes come from
// SDL itself. The list stops at APP2 (284) on purpose: the texts written
// with it must stay readable by every build.
#define ENTRY(name) {#name, SDL_SCANCODE_##name}
// The macro makes ENTRY(A) into {"A", SDL_SCANCODE_A}, which is code 4. The digit entries name
// keys, not numbers: "1" is the key with code 30, while code 1 has no entry and is written "_1".
constexpr std::pair<const char*, std::int32_t> scancode_list[] = {
    ENTRY(UNKNOWN), ENTRY(A), ENTRY(B), ENTRY(C), ENTRY(D), ENTRY(E), ENTRY(F), ENTRY(G), ENTRY(H), ENTRY(I),
    ENTRY(J), ENTRY(K), ENTRY(L), ENTRY(M), ENTRY(N), ENTRY(O), ENTRY(P), ENTRY(Q), ENTRY(R), ENTRY(S),
    ENTRY(T), ENTRY(U), ENTRY(V), ENTRY(W), ENTRY(X), ENTRY(Y), ENTRY(Z), ENTRY(1), ENTRY(2), ENTRY(3),
    ENTRY(4), ENTRY(5), ENTRY(6), ENTRY(7), ENTRY(8), ENTRY(9), ENTRY(0), ENTRY(RETURN), ENTRY(ESCAPE),
    ENTRY(BACKSPACE), ENTRY(TAB), ENTRY(SPACE), ENTRY(MINUS), ENTRY(EQUALS), ENTRY(LEFTBRACKET),
    ENTRY(RIGHTBRACKET), ENTRY(BACKSLASH), ENTRY(NONUSHASH), ENTRY(SEMICOLON), ENTRY(APOSTROPHE),
    ENTRY(GRAVE), ENTRY(COMMA), ENTRY(PERIOD), ENTRY(SLASH), ENTRY(CAPSLOCK), ENTRY(F1), ENTRY(F2), ENTRY(F3),
    ENTRY(F4), ENTRY(F5), ENTRY(F6), ENTRY(F7), ENTRY(F8), ENTRY(F9), ENTRY(F10), ENTRY(F11), ENTRY(F12),
    ENTRY(PRINTSCREEN), ENTRY(SCROLLLOCK), ENTRY(PAUSE), ENTRY(INSERT), ENTRY(HOME), ENTRY(PAGEUP),
    ENTRY(DELETE), ENTRY(END), ENTRY(PAGEDOWN), ENTRY(RIGHT), ENTRY(LEFT), ENTRY(DOWN), ENTRY(UP),
    ENTRY(NUMLOCKCLEAR), ENTRY(KP_DIVIDE), ENTRY(KP_MULTIPLY), ENTRY(KP_MINUS), ENTRY(KP_PLUS),
    ENTRY(KP_ENTER), ENTRY(KP_1), ENTRY(KP_2), ENTRY(KP_3), ENTRY(KP_4), ENTRY(KP_5), ENTRY(KP_6),
    ENTRY(KP_7), ENTRY(KP_8), ENTRY(KP_9), ENTRY(KP_0), ENTRY(KP_PERIOD), ENTRY(NONUSBACKSLASH),
    ENTRY(APPLICATION), ENTRY(POWER), ENTRY(KP_EQUALS), ENTRY(F13), ENTRY(F14), ENTRY(F15), ENTRY(F16),
    ENTRY(F17), ENTRY(F18), ENTRY(F19), ENTRY(F20), ENTRY(F21), ENTRY(F22), ENTRY(F23), ENTRY(F24),
    ENTRY(EXECUTE), ENTRY(HELP), ENTRY(MENU), ENTRY(SELECT), ENTRY(STOP), ENTRY(AGAIN), ENTRY(UNDO),
    ENTRY(CUT), ENTRY(COPY), ENTRY(PASTE), ENTRY(FIND), ENTRY(MUTE), ENTRY(VOLUMEUP), ENTRY(VOLUMEDOWN),
    ENTRY(KP_COMMA), ENTRY(KP_EQUALSAS400), ENTRY(INTERNATIONAL1), ENTRY(INTERNATIONAL2),
    ENTRY(INTERNATIONAL3), ENTRY(INTERNATIONAL4), ENTRY(INTERNATIONAL5), ENTRY(INTERNATIONAL6),
    ENTRY(INTERNATIONAL7), ENTRY(INTERNATIONAL8), ENTRY(INTERNATIONAL9), ENTRY(LANG1), ENTRY(LANG2),
    ENTRY(LANG3), ENTRY(LANG4), ENTRY(LANG5), ENTRY(LANG6), ENTRY(LANG7), ENTRY(LANG8), ENTRY(LANG9),
    ENTRY(ALTERASE), ENTRY(SYSREQ), ENTRY(CANCEL), ENTRY(CLEAR), ENTRY(PRIOR), ENTRY(RETURN2),
    ENTRY(SEPARATOR), ENTRY(OUT), ENTRY(OPER), ENTRY(CLEARAGAIN), ENTRY(CRSEL), ENTRY(EXSEL), ENTRY(KP_00),
    ENTRY(KP_000), ENTRY(THOUSANDSSEPARATOR), ENTRY(DECIMALSEPARATOR), ENTRY(CURRENCYUNIT),
    ENTRY(CURRENCYSUBUNIT), ENTRY(KP_LEFTPAREN), ENTRY(KP_RIGHTPAREN), ENTRY(KP_LEFTBRACE),
    ENTRY(KP_RIGHTBRACE), ENTRY(KP_TAB), ENTRY(KP_BACKSPACE), ENTRY(KP_A), ENTRY(KP_B), ENTRY(KP_C),
    ENTRY(KP_D), ENTRY(KP_E), ENTRY(KP_F), ENTRY(KP_XOR), ENTRY(KP_POWER), ENTRY(KP_PERCENT), ENTRY(KP_LESS),
    ENTRY(KP_GREATER), ENTRY(KP_AMPERSAND), ENTRY(KP_DBLAMPERSAND), ENTRY(KP_VERTICALBAR),
    ENTRY(KP_DBLVERTICALBAR), ENTRY(KP_COLON), ENTRY(KP_HASH), ENTRY(KP_SPACE), ENTRY(KP_AT),
    ENTRY(KP_EXCLAM), ENTRY(KP_MEMSTORE), ENTRY(KP_MEMRECALL), ENTRY(KP_MEMCLEAR), ENTRY(KP_MEMADD),
    ENTRY(KP_MEMSUBTRACT), ENTRY(KP_MEMMULTIPLY), ENTRY(KP_MEMDIVIDE), ENTRY(KP_PLUSMINUS), ENTRY(KP_CLEAR),
    ENTRY(KP_CLEARENTRY), ENTRY(KP_BINARY), ENTRY(KP_OCTAL), ENTRY(KP_DECIMAL), ENTRY(KP_HEXADECIMAL),
    ENTRY(LCTRL), ENTRY(LSHIFT), ENTRY(LALT), ENTRY(LGUI), ENTRY(RCTRL), ENTRY(RSHIFT), ENTRY(RALT),
    ENTRY(RGUI), ENTRY(MODE), ENTRY(AUDIONEXT), ENTRY(AUDIOPREV), ENTRY(AUDIOSTOP), ENTRY(AUDIOPLAY),
    ENTRY(AUDIOMUTE), ENTRY(MEDIASELECT), ENTRY(WWW), ENTRY(MAIL), ENTRY(CALCULATOR), ENTRY(COMPUTER),
    ENTRY(AC_SEARCH), ENTRY(AC_HOME), ENTRY(AC_BACK), ENTRY(AC_FORWARD), ENTRY(AC_STOP), ENTRY(AC_REFRESH),
    ENTRY(AC_BOOKMARKS), ENTRY(BRIGHTNESSDOWN), ENTRY(BRIGHTNESSUP), ENTRY(DISPLAYSWITCH),
    ENTRY(KBDILLUMTOGGLE), ENTRY(KBDILLUMDOWN), ENTRY(KBDILLUMUP), ENTRY(EJECT), ENTRY(SLEEP), ENTRY(APP1),
    ENTRY(APP2),
};
#undef ENTRY

// Holds the list in both directions, so that neither look-up has to scan it.
struct scancode_table {
  std::unordered_map<qstring, std::int32_t> codes;
  std::unordered_map<std::int32_t, qstring> names;

  scancode_table() {
    for (const auto& [text, code] : scancode_list) {
      const qstring name(text);
      // The maps mirror each other only while the list repeats no name and no code. If a second
      // name were added for a listed code, both names would be read, but the later one would be
      // the one written.
      codes[name] = code;
      names[code] = name;
    }
  }
};

// Built once, also when the first look-ups race.
const scancode_table& table() {
  // The maps are const once built, so the look-ups read them from several threads without a lock.
  static const scancode_table instance;
  return instance;
}

}  // namespace

qstring scancode_to_name(std::int32_t scancode) {
  const auto& names = table().names;
  // Code 0 is in the list, so it gives "UNKNOWN" without an error line.
  if (const auto it = names.find(scancode); it != names.end()) return it->second;
  error_log("No scancode name for scancode %s.", scancode);
  // Code 300 becomes "_300" and -5 becomes "_-5"; name_to_scancode turns both back into the same
  // numbers.
  return qstring::intern("_" + std::to_string(scancode));
}

std::int32_t name_to_scancode(const qstring& name) {
  const auto& codes = table().codes;
  // "UNKNOWN" is found here with code 0, fails the second test and, having no underscore, ends at
  // the error line.
  if (const auto it = codes.find(name); it != codes.end() && it->second != 0) return it->second;
  if (!name.empty() && name[0] == '_') {
    try {
      // The whole rest of the name must be a number that fits 32 bits: "_", "_12x" and
      // "_99999999999" throw and end at the error line. The number is not checked against the
      // list, so "_4" gives 4 just as "A" does, and "_0" gives 0 without an error line.
      return boost::lexical_cast<std::int32_t>(name.str().substr(1));
    } catch (const boost::bad_lexical_cast&) {
      // Falls through to the error line below.
    }
  }
  error_log("Unrecognized scancode: '%s'.", name);
  return 0;
}

}  // namespace corvane
