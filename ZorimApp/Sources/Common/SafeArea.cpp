/*
 * Builds the inset holder, whose starting values come from its member initialisers.
 */
#include "SafeArea.h"

SafeArea::SafeArea(QObject* parent)
    : QObject(parent)
{
}
