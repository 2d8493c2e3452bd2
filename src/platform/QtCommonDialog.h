#pragma once

#include "platform/CommonDialog.h"

// The common dialog on Qt's standard file and font dialogs.
class QtCommonDialog final : public CommonDialog
{
public:
    int ShowOpen() override;
    int ShowSave() override;
    int ShowFont() override;
    int ShowPrinter() override;
    int ShowHelp() override;

    // "Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*" as Qt name filters.
    static QStringList NameFilters(const QString &filter);

private:
    int showFileDialog(bool save);
};
