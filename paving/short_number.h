// Short texts for numbers that need only be right to within an interval, such as the world
// coordinates of a pixel: the bounds a zoom writes into the window's fields.
#pragma once

namespace vantrelo {

// The decimal with the fewest significant digits in [lo, hi], the one nearest value among those
// (0 when the interval holds it). The search stops at 15 significant digits, as many as the window
// shows; value itself is returned when no decimal of that many digits lies in the interval.
double shortest_decimal(double value, double lo, double hi);

} // namespace vantrelo
