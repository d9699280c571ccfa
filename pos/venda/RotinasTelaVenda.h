#pragma once

#include "common/dinheiro/Money.h"

#include <QString>
#include <QStringList>

namespace dolvero::pos {

class QuadroVenda;
class TDatacliente;

// Routines of the sale screen that the forms of a sale share.

// Drops the keystrokes already waiting for the program (key presses and
// releases) without delivering them. Never raises.
void LimpaBuffer() noexcept;

// The delivery block of a receipt: "ENTREGAR PARA:" and, each on a line of its
// own, the delivery name, telephone, address, district and city that are not
// blank. With an amount and a change amount (TrocoEntrega) both not zero, the
// lines "LEVAR TROCO PARA: " and "VALOR DO TROCO  : " (change amount minus the
// amount) follow. Empty when there is nothing to deliver. Lines end with "\n".
QString LocalEntrega(const QuadroVenda &quadro, Money valor);

// How long ImprimeACBR waits at most for a serial printer to become ready
// again, asking every PausaProntidaoMs.
inline constexpr int EsperaProntidaoMs = 5000;
inline constexpr int PausaProntidaoMs = 100;

// Prints the lines on the receipt printer. Without ImprimeMatricial in
// dolvero.ini they go to the data module's text report with a margin of three
// blanks. With it they go raw to the port, each followed by a line feed, then
// the extra line feeds; then the printer gets EsperaProntidaoMs to be ready,
// after which "Erro na impressão do texto." is shown. A port that cannot be
// opened or written shows the reason. Never raises.
void ImprimeACBR(TDatacliente &dm, const QStringList &linhas, const QString &porta, int avancosExtras);

} // namespace dolvero::pos
