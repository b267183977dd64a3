#ifndef GLOAMERY_FTOA_H
#define GLOAMERY_FTOA_H

namespace gloamery {

// Fixed-point text of value with the given number of decimals, written into
// string (which must hold it: a float's integer part takes up to 39 digits,
// plus sign, point and decimals); returns string. NaN and infinities are
// written as zero.
char* ftoa(float value, char* string, int decimals);

} // namespace gloamery

#endif
