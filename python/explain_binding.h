// Why a drawn box has its colour, for vantrelo.explain: the preimage test of the box retold.
#pragma once

#include <pybind11/pybind11.h>

namespace vantrelo {

// _explain: the explanation of one drawn box of a run, as a dict.
void bind_explanation(pybind11::module_ &m);

} // namespace vantrelo
