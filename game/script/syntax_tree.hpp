// Every node class of the syntax tree, for the compiler and for code that
// builds trees by hand.
#pragma once

#include "game/script/code.hpp"
#include "game/script/nodes/argument_list.hpp"
#include "game/script/nodes/assignment_nodes.hpp"
#include "game/script/nodes/call_nodes.hpp"
#include "game/script/nodes/operator_nodes.hpp"
#include "game/script/nodes/statement_nodes.hpp"
#include "game/script/nodes/value_nodes.hpp"
