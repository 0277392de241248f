#pragma once

#include <QStringList>

class QComboBox;

namespace nettal {

// Adds the entries (clearing the list first when asked) and selects entry 0. The list stays
// silent while it fills; its currentIndexChanged then fires exactly once, for entry 0 of the
// complete list, as a user's choice of that entry would.
void FillChoiceList(QComboBox* list, const QStringList& entries, bool clearFirst);

// Selects entry 0 and raises currentIndexChanged even when entry 0 was already selected.
void SelectFirstEntryNotifying(QComboBox* list);

// Raises the invalid-call run-time error when a window has not been created.
template <class Form>
Form* RequireForm(Form* form);

} // namespace nettal

#include "core/run_time_error.h"

namespace nettal {

template <class Form>
Form* RequireForm(Form* form)
{
    if (!form)
        raiseInvalidCall();
    return form;
}

} // namespace nettal
