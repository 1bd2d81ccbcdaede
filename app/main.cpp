#include "core/runner.hpp"
#include "core/serialization/process_services.hpp"
#include "game/world/game_main.hpp"

int main(int argc, char** argv) {
  // The collector and serializer services live in a library nothing else
  // references yet; this keeps them linked.
  corvane::keep_serialization_services();
  return corvane::run_main(argc, argv, &corvane::vantrel::game_main);
}
