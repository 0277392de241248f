#pragma once

// The program's layer over the remote-access service (mdlCode).

#include "monitor/ras/ras_api.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace nettal {

std::int32_t RasGetAllEntries(QStringList& names);
std::int32_t InitRas(std::int32_t& bufferSize, std::int32_t& count);
void DialIn(const QString& entryName);
void HangUp();
void CopyStringToByte(char* field, const QString& text, int maxLen);
QString RasErrorMessage(std::int32_t code);
// detail (what the service said beyond the code) follows the code's text on the second line.
void ShowRasErrorMessage(const QString& operation, std::int32_t code, const QString& detail = QString());

} // namespace nettal
