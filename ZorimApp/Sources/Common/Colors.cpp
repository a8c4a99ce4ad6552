/*
 * Only passes the parent on; the colours are static functions.
 */
#include "Colors.h"

Colors::Colors(QObject* parent)
    : QObject(parent)
{
}
