#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dolvero::pos {

class ImpressoraFiscal;
class TDatacliente;

// The fiscal printer's commands as the fiscal module gives them: each runs
// the printer's command of the same purpose on the data module's printer,
// keeps the PAF row R06 of the document it prints and the grand total of
// ECF.CRY, and returns true. A failure of the printer, of the row or of the
// file is raised to the caller.

// The consumer of the sale blackboard (DocCliente, NomeCliente,
// EnderecoCliente, trimmed) is identified first when the document is not
// blank.
bool AbreCupomECF(TDatacliente &dm);
// R06 "CN".
bool AbreNaoFiscalECF(TDatacliente &dm, const QString &documento);
// The tax code goes as AliquotaParaECF gives it; then the grand total.
bool VendeItemECF(TDatacliente &dm, const QString &codigo, const QString &descricao, const QString &aliquota,
                  Quantity quantidade, Money valorUnitario, Money desconto, const QString &unidade);
bool RegistraItemNaoFiscalECF(TDatacliente &dm, const QString &totalizador, Money valor,
                              const QString &observacao);
// A discount (negative) or surcharge (positive) on the coupon.
bool SubtotalizaCupomECF(TDatacliente &dm, Money descontoAcrescimo, const QString &mensagem);
bool SubtotalizaNaoFiscalECF(TDatacliente &dm, Money descontoAcrescimo, const QString &mensagem);
bool RegistraPagamentoECF(TDatacliente &dm, const QString &formaPagamento, Money valor,
                          const QString &observacao, bool vinculado);
// Then the grand total.
bool FechaCupomECF(TDatacliente &dm, const QString &observacao);
bool FechaNaoFiscalECF(TDatacliente &dm, const QString &observacao);
// R06 "RG".
bool AbreRelatorioGerencialECF(TDatacliente &dm, int indice);
bool RelatorioGerencialECF(TDatacliente &dm, const QStringList &linhas, int vias);
// R06 "CC" when linked to a payment, "CN" otherwise.
bool AbreCupomVinculadoECF(TDatacliente &dm, const QString &coo, const QString &formaPagamento, bool vinculado,
                           Money valor);
bool FechaRelatorioECF(TDatacliente &dm);
// Then the grand total.
bool CancelaCupomECF(TDatacliente &dm);
bool CancelaNaoFiscalECF(TDatacliente &dm);
// R06 "CN", then the grand total.
bool NaoFiscalCompletoECF(TDatacliente &dm, const QString &totalizador, Money valor,
                          const QString &formaPagamento, const QString &observacao);

// The tax code an item is sold with: "FF", "II" and "NN" (compared trimmed
// and upper-cased) and any code whose rate the printer has as an ICMS rate go
// unchanged; any other goes as "FF". The rate is the code without its " T"
// (case ignored) read as a number, 0 when it does not read.
QString AliquotaParaECF(const ImpressoraFiscal &ecf, const QString &aliquota);

// The MF flag of a serial: its last character upper-cased when it is a
// letter, empty otherwise.
QString MemoriaFiscalAdicionalDe(const QString &numeroSerie);

// Whether the printer's clock and the terminal's are at most 60 minutes
// apart.
bool RelogiosConferem(const QDateTime &ecf, const QDateTime &terminal);

// When ECF.CRY is beside the program: the printer's grand total becomes its
// line 4 (pos/fiscal/ArquivoECF.h). Raises when the printer or the file
// fails.
void AtualizaGrandeTotalECF(TDatacliente &dm);

// Appends the printer's PAF row R06: its movement date, the serial of
// ECF.CRY the data module keeps, the COO, each of GNF, CDC and CRG when asked
// for and not blank (0 otherwise), the document's kind and the printer's
// clock. Raises when the printer or the write fails.
void GravaPAFMOVIMENTACAOR6(TDatacliente &dm, const QString &denominacao, bool gnf, bool cdc, bool crg);

} // namespace dolvero::pos
