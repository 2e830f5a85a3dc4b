#ifndef VMESSAGEBOX_P_H
#define VMESSAGEBOX_P_H

// The message box's pictures, as X pixmap lines.

extern const char* const informationImage[];
extern const char* const warningImage[];
extern const char* const criticalImage[];
extern const char* const logoImage[];

#endif
