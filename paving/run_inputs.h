// Everything a paving reads, fixed before it starts: the threads of a run share this one value and
// read nothing else that another thread writes.
#pragma once

#include "interval/box.h"
#include "paving/map_formulas.h"
#include "paving/pave_options.h"
#include "paving/repere.h"

namespace vantrelo {

struct run_inputs {
    box domain{2, true};
    map_formulas formulas;
    // The paving draws in the domain frame; the image frame is the plane of the window's marks.
    // The paint boxes they point to are the window's, drawn on by the paving thread alone while
    // it runs.
    repere domain_frame;
    repere image_frame;
    pave_options options;
};

} // namespace vantrelo
