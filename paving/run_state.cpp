/*
 * Gives the run's extern globals their single definition.
 */
#include "paving/run_state.h"

namespace vantrelo {

// Starts empty, so check its size before indexing.
std::vector<expression> formula_table;
repere domain_frame;
repere image_frame;

} // namespace vantrelo
