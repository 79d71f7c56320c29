#include "run_state.h"

std::vector<expression> formula_table;
repere domain_frame;
repere image_frame;
