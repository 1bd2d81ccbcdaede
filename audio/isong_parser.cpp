/*
 * Reads statements from one token stream and flattens them into the song's instruction list. The
 * script loop records labels and passes other statement words to a dispatcher, which appends to
 * the list it is given: the song's own at top level, a temporary one inside a block. Repeats and
 * sections recurse through the block parser and then copy the finished block into their target, so
 * playback sees neither. Depth and an instruction count, shared through the parser state, bound
 * this growth. Jump targets are filled in last, when the labels are known.
 */
#include "audio/isong_parser.hpp"

#include <string>
#include <unordered_set>
#include <utility>

#include "names/predefined_ids.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane::audio {

namespace {

// Counts one open block for as long as it lives.
class nesting_level {
 public:
  explicit nesting_level(isong_parser& parser) : parser(parser) { ++parser.depth; }
  nesting_level(const nesting_level&) = delete;
  nesting_level& operator=(const nesting_level&) = delete;
  // Runs on an exception too, so the depth is restored when parsing a block fails.
  ~nesting_level() { --parser.depth; }

 private:
  isong_parser& parser;
};

// Counts `copies` × `size` more instructions against the script's limit.
void take_budget(isong_parser& parser, std::size_t size, std::size_t copies) {
  if (size == 0 || copies == 0) return;
  const std::size_t room = isong_instruction_limit - parser.appended;
  // Dividing avoids overflow in copies * size. With room for 10 and a block of 4, 10 / 4 allows 2
  // copies, and a third is refused.
  if (copies > room / size)
    parser.scanner.fail("Too many isong instructions: more than " + std::to_string(isong_instruction_limit) + ".");
  parser.appended += copies * size;
}

void append_copies(isong_parser& parser, std::vector<isong_instruction>& target,
                   const std::vector<isong_instruction>& block, std::size_t copies) {
  // Charged before the reserve, so a refused repeat allocates nothing. The block's own
  // instructions were charged when parsed: two statements repeated three times cost 2 + 6 = 8.
  take_budget(parser, block.size(), copies);
  if (block.empty() || copies == 0) return;
  target.reserve(target.size() + copies * block.size());
  for (std::size_t i = 0; i < copies; ++i) target.insert(target.end(), block.begin(), block.end());
}

void parse_alias(isong_parser& parser) {
  token_scanner& scanner = parser.scanner;
  const qstring alias = scanner.read_word();
  scanner.expect_symbol("=");
  const qstring target = scanner.read_word();
  // A missing target is added empty, so the alias is empty too.
  const clip_ptr handle = parser.song.clips[target];
  // The alias gets the clip itself, not a link to the target's name, so rebinding the target later
  // leaves this alias unchanged.
  parser.song.clips[alias] = handle;
  scanner.expect_symbol(";");
}

void parse_simple(isong_parser& parser, isong_instruction_kind kind, std::vector<isong_instruction>& target) {
  token_scanner& scanner = parser.scanner;
  isong_instruction instruction;
  instruction.kind = kind;
  switch (kind) {
    case isong_instruction_kind::jump:
    case isong_instruction_kind::event:
      instruction.name = scanner.read_word();
      break;
    case isong_instruction_kind::play:
      instruction.name = scanner.read_single_quoted();
      break;
    case isong_instruction_kind::wait:
      instruction.param = scanner.read_integer();
      break;
  }
  if (scanner.is_keyword("if")) {
    scanner.skip();
    instruction.condition = parse_isong_condition(scanner);
  } else {
    // Without "if" the condition is a constant that holds, so playback can test every instruction
    // the same way.
    instruction.condition = {isong_condition_kind::constant, 1, qstring()};
  }
  scanner.expect_symbol(";");
  take_budget(parser, 1, 1);
  target.push_back(std::move(instruction));
}

void parse_repeat(isong_parser& parser, std::vector<isong_instruction>& target) {
  // The low 32 bits, as a signed count.
  const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(parser.scanner.read_integer()));
  const std::vector<isong_instruction> block = parse_isong_block(parser);
  // A count of zero or less adds nothing, but the block has been parsed by then, so its aliases
  // and section definitions take effect once whatever the count.
  if (count > 0) append_copies(parser, target, block, static_cast<std::size_t>(count));
}

void parse_section(isong_parser& parser, std::vector<isong_instruction>& target) {
  token_scanner& scanner = parser.scanner;
  auto& sections = parser.song.sections;
  const qstring name = scanner.read_word();
  // A ";" straight after the name plays a stored section; anything else must be a block, which is
  // stored and also played here.
  if (scanner.is_symbol(";")) {
    scanner.skip();
    if (!sections.contains(name)) log_format(log_error, "Undefined isong section: %s", name.str());
    // The empty entry left here makes a later definition a duplicate.
    append_copies(parser, target, sections[name], 1);
    return;
  }
  if (sections.contains(name)) log_format(log_error, "Duplicate defined isong section: %s", name.str());
  // Parsed before its entry is stored, so a section that names itself inside its own block gets
  // the earlier contents, or nothing, and cannot expand forever. Copies already made of an earlier
  // definition stay as they were.
  std::vector<isong_instruction> block = parse_isong_block(parser);
  std::vector<isong_instruction>& stored = sections[name];
  stored = std::move(block);
  append_copies(parser, target, stored, 1);
}

void parse_variant_list(isong_parser& parser) {
  token_scanner& scanner = parser.scanner;
  while (!scanner.at_end_of_line()) {
    parser.song.variants.push_back(scanner.read_word());
    if (scanner.is_symbol(";")) break;
    scanner.expect_symbol(",");
  }
  scanner.expect_symbol(";");
}

// A jump to a label the script never defines ends the script.
void resolve_jumps(isong& song) {
  const auto end = static_cast<std::int64_t>(song.instructions.size());
  std::unordered_set<qstring> reported;
  // Copies made by repeats and sections still carry the label name, so each resolves to the same
  // top-level index. The lists kept in sections are left unresolved, as they only serve as
  // templates for copying.
  for (isong_instruction& instruction : song.instructions) {
    if (instruction.kind != isong_instruction_kind::jump) continue;
    const auto found = song.labels.find(instruction.name);
    if (found != song.labels.end()) {
      instruction.param = found->second;
      continue;
    }
    instruction.param = end;
    if (reported.insert(instruction.name).second)
      log_format(log_error, "Undefined isong label: %s", instruction.name.str());
  }
}

}  // namespace

isong_condition parse_isong_condition(token_scanner& scanner) {
  // This word selects the variant form, so a variable called "variant" cannot be tested.
  if (scanner.is_keyword("variant")) {
    scanner.skip();
    scanner.expect_symbol(":");
    return {isong_condition_kind::variant, 0, scanner.read_word()};
  }
  return {isong_condition_kind::variable, 0, scanner.read_word()};
}

std::vector<isong_instruction> parse_isong_block(isong_parser& parser) {
  token_scanner& scanner = parser.scanner;
  // Tested before this block is counted: 256 blocks may be open, and the next one is refused.
  if (parser.depth >= isong_nesting_limit) scanner.fail("Nesting too deep");
  const nesting_level level(parser);
  scanner.expect_symbol("{");
  std::vector<isong_instruction> block;
  // The scanner holds the whole script, so its end here means an unclosed block; the loop stops
  // and the check for "}" meets the missing brace.
  while (!scanner.at_end_of_line() && !scanner.is_symbol("}")) {
    const qstring word = scanner.read_word();
    parse_isong_instruction(parser, word, block);
  }
  scanner.expect_symbol("}");
  return block;
}

void parse_isong_instruction(isong_parser& parser, const qstring& word, std::vector<isong_instruction>& target) {
  switch (word.id()) {
    case names::id_alias:
      parse_alias(parser);
      return;
    case names::id_jump:
      parse_simple(parser, isong_instruction_kind::jump, target);
      return;
    case names::id_play:
      parse_simple(parser, isong_instruction_kind::play, target);
      return;
    case names::id_wait:
      parse_simple(parser, isong_instruction_kind::wait, target);
      return;
    case names::id_event:
      parse_simple(parser, isong_instruction_kind::event, target);
      return;
    case names::id_repeat:
      parse_repeat(parser, target);
      return;
    case names::id_section:
      parse_section(parser, target);
      return;
    default:
      // Nothing more is consumed: the next token is read as a statement word.
      log_format(log_error, "Syntax error: invalid isong instruction '%s'.", word.str());
      return;
  }
}

void parse_isong_script(isong_parser& parser) {
  token_scanner& scanner = parser.scanner;
  isong& song = parser.song;
  while (!scanner.at_end_of_line()) {
    // Several labels may stand before one statement, and all of them get the same index.
    while (scanner.is_symbol(":")) {
      scanner.skip();
      // Counts expanded instructions: after an opening repeat of 3 over two statements, the label
      // gets 6. A label at the very end gets the list's size, so jumping to it ends the script.
      const auto index = static_cast<std::int32_t>(song.instructions.size());
      song.labels[scanner.read_word()] = index;
      scanner.expect_symbol(":");
    }
    if (scanner.at_end_of_line()) break;
    const qstring word = scanner.read_word();
    // Accepted at top level only; inside a block the dispatcher logs this word as an invalid
    // instruction.
    if (word.id() == names::id_variant)
      parse_variant_list(parser);
    else
      parse_isong_instruction(parser, word, song.instructions);
  }
  resolve_jumps(song);
}

}  // namespace corvane::audio
