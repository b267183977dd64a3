#ifndef GLOAMERY_FTOA_H
#define GLOAMERY_FTOA_H

// Fixed-point text of value with the given number of decimals, written into
// string (which must hold it); returns string.
char* ftoa(float value, char* string, int decimals);

#endif
