/*
 * Sends the sale's commands to the fiscal printer held by the data module and keeps the records
 * that go with them. After the printer has carried out a command, some functions add an R6
 * movement with GravaPAFMOVIMENTACAOR6 and some copy the printer's grand total into ECF.CRY with
 * AtualizaGrandeTotalECF. The command must come first, because both helpers read the counters or
 * the total back from the printer. The command functions have true as their sole result, so a
 * failure can reach the caller just as an exception.
 */
#include "pos/fiscal/ComandosECF.h"

#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/ArquivoECF.h"
#include "pos/servicos/Dispositivos.h"
#include "pos/venda/QuadroVenda.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace dolvero::pos {

namespace {

// A counter as the printer gives it, as a number; blank or unreadable: 0.
std::int64_t contadorECF(const QString &texto)
{
    bool ok = false;
    // Leading zeros do not matter: " 000123 " gives 123.
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    return ok ? valor : 0;
}

// The comparison is exact, so the code must come trimmed and in upper case, as AliquotaParaECF
// passes it.
bool aliquotaFixaECF(const QString &codigo)
{
    return codigo == QLatin1String("FF") || codigo == QLatin1String("II") || codigo == QLatin1String("NN");
}

} // namespace

// Gives the text back as it came when it is a fixed code or when the printer has that rate
// programmed with type T, and "FF" otherwise. For "18,00 T" the " T" is removed and the amount
// 18,00 is looked up; if it is found, the result is still "18,00 T".
QString AliquotaParaECF(const ImpressoraFiscal &ecf, const QString &aliquota)
{
    if (aliquotaFixaECF(aliquota.trimmed().toUpper()))
        return aliquota;
    QString numero = aliquota;
    numero.remove(QStringLiteral(" T"), Qt::CaseInsensitive);
    // Text that does not read as an amount falls back to Money() and goes through the same search
    // instead of raising an error.
    const Money taxa = Money::parse(numero.trimmed()).value_or(Money());
    for (const AliquotaECF &programada : ecf.aliquotas())
        if (programada.tipo.toUpper() == QLatin1Char('T') && programada.aliquota == taxa)
            return aliquota;
    return QStringLiteral("FF");
}

// The letter is the last character of the serial number, in upper case: "1234a" gives "A" and
// "1234" gives an empty string. The number is not trimmed, so a blank at its end also gives an
// empty string.
QString MemoriaFiscalAdicionalDe(const QString &numeroSerie)
{
    if (numeroSerie.isEmpty() || !numeroSerie.back().isLetter())
        return {};
    return numeroSerie.back().toUpper();
}

bool RelogiosConferem(const QDateTime &ecf, const QDateTime &terminal)
{
    // The limit is one hour in either direction, itself included: 3600 seconds apart still agree,
    // 3601 do not. secsTo is negative when the terminal is behind, hence the absolute value.
    return std::llabs(ecf.secsTo(terminal)) <= 60 * 60;
}

void AtualizaGrandeTotalECF(TDatacliente &dm)
{
    // Without ECF.CRY there is nowhere to keep the total, and the command goes on without it. When
    // the file is there but cannot be rewritten, the exception reaches the caller after the
    // printer has done its part.
    if (!LeArquivoECF(dm.pastaPrograma()))
        return;
    // Rounded to the two decimals the file holds, halves away from zero: 10,005 becomes 10,01.
    GravaGrandeTotalECF(dm.pastaPrograma(), dm.ECF->grandeTotal().rounded(2, Rounding::HalfAwayFromZero));
}

// Records the document the printer has just issued, so it must run before another command moves
// the counters. The three flags tell which counters belong to this kind of document; the others
// are stored as 0 without asking the printer.
void GravaPAFMOVIMENTACAOR6(TDatacliente &dm, const QString &denominacao, bool gnf, bool cdc, bool crg)
{
    ImpressoraFiscal &ecf = *dm.ECF;
    // Read once for both fields below: two readings around midnight could join the date of one day
    // with the time of the next.
    const QDateTime emissao = ecf.dataHora();
    Consulta &r6 = dm.PAFMOV6;
    // PAFMOV6 is reused from one movement to the next, so it is closed and its old parameters are
    // dropped before the new ones are set.
    r6.fecha();
    r6.limpaParametros();
    r6.parametro(QStringLiteral("DATAMOVIMENTO"), ecf.dataMovimento());
    r6.parametro(QStringLiteral("NUMEROSERIEECF"), dm.NumeroSerieECF);
    r6.parametro(QStringLiteral("COO"), contadorECF(ecf.numeroCOO()));
    r6.parametro(QStringLiteral("GNF"), gnf ? contadorECF(ecf.numeroGNF()) : std::int64_t(0));
    r6.parametro(QStringLiteral("CRG"), crg ? contadorECF(ecf.numeroCRG()) : std::int64_t(0));
    r6.parametro(QStringLiteral("CDC"), cdc ? contadorECF(ecf.numeroCDC()) : std::int64_t(0));
    r6.parametro(QStringLiteral("DENOMINACAO"), denominacao);
    r6.parametro(QStringLiteral("DATAEMISSAO"), emissao.date());
    r6.parametro(QStringLiteral("HORAEMISSAO"), emissao.time());
    r6.executa();
}

bool AbreCupomECF(TDatacliente &dm)
{
    const QuadroVenda quadro(dm.pastaPrograma());
    const QString documento = quadro.le(QuadroVenda::DocCliente).trimmed();
    // The customer is given to the printer before the coupon opens. The document decides: without
    // it the name and address are not sent, even when they are filled in.
    if (!documento.isEmpty())
        dm.ECF->IdentificaConsumidor(documento, quadro.le(QuadroVenda::NomeCliente).trimmed(),
                                     quadro.le(QuadroVenda::EnderecoCliente).trimmed());
    dm.ECF->AbreCupom();
    return true;
}

// The R6 movement is recorded at the opening. FechaNaoFiscalECF adds no other, and
// CancelaNaoFiscalECF does not remove this one.
bool AbreNaoFiscalECF(TDatacliente &dm, const QString &documento)
{
    dm.ECF->AbreNaoFiscal(documento);
    GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("CN"), true, false, false);
    return true;
}

bool VendeItemECF(TDatacliente &dm, const QString &codigo, const QString &descricao, const QString &aliquota,
                  Quantity quantidade, Money valorUnitario, Money desconto, const QString &unidade)
{
    dm.ECF->VendeItem(codigo, descricao, AliquotaParaECF(*dm.ECF, aliquota), quantidade, valorUnitario, desconto,
                      unidade);
    // Saved after each item and not just at the closing, so that ECF.CRY follows the printer while
    // the coupon is still open.
    AtualizaGrandeTotalECF(dm);
    return true;
}

// Unlike VendeItemECF it leaves ECF.CRY alone; the total is saved when the document is closed or
// cancelled.
bool RegistraItemNaoFiscalECF(TDatacliente &dm, const QString &totalizador, Money valor,
                              const QString &observacao)
{
    dm.ECF->RegistraItemNaoFiscal(totalizador, valor, observacao);
    return true;
}

bool SubtotalizaCupomECF(TDatacliente &dm, Money descontoAcrescimo, const QString &mensagem)
{
    dm.ECF->SubtotalizaCupom(descontoAcrescimo, mensagem);
    return true;
}

bool SubtotalizaNaoFiscalECF(TDatacliente &dm, Money descontoAcrescimo, const QString &mensagem)
{
    dm.ECF->SubtotalizaNaoFiscal(descontoAcrescimo, mensagem);
    return true;
}

bool RegistraPagamentoECF(TDatacliente &dm, const QString &formaPagamento, Money valor,
                          const QString &observacao, bool vinculado)
{
    dm.ECF->EfetuaPagamento(formaPagamento, valor, observacao, vinculado);
    return true;
}

bool FechaCupomECF(TDatacliente &dm, const QString &observacao)
{
    dm.ECF->FechaCupom(observacao);
    AtualizaGrandeTotalECF(dm);
    return true;
}

bool FechaNaoFiscalECF(TDatacliente &dm, const QString &observacao)
{
    dm.ECF->FechaNaoFiscal(observacao);
    AtualizaGrandeTotalECF(dm);
    return true;
}

bool AbreRelatorioGerencialECF(TDatacliente &dm, int indice)
{
    dm.ECF->AbreRelatorioGerencial(indice);
    GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("RG"), true, false, true);
    return true;
}

// Records its own movement, as AbreRelatorioGerencialECF does, so calling both leaves two.
bool RelatorioGerencialECF(TDatacliente &dm, const QStringList &linhas, int vias)
{
    dm.ECF->RelatorioGerencial(linhas, vias);
    GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("RG"), true, false, true);
    return true;
}

bool AbreCupomVinculadoECF(TDatacliente &dm, const QString &coo, const QString &formaPagamento, bool vinculado,
                           Money valor)
{
    dm.ECF->AbreCupomVinculado(coo, formaPagamento, valor);
    // The printer gets the same command in both cases; vinculado changes just the record. When
    // set, the movement is "CC" with the CDC counter, otherwise "CN" with CDC stored as 0.
    if (vinculado)
        GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("CC"), true, true, false);
    else
        GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("CN"), true, false, false);
    return true;
}

// Records nothing, since the movement was written when the report or linked coupon was opened.
bool FechaRelatorioECF(TDatacliente &dm)
{
    dm.ECF->FechaRelatorio();
    return true;
}

bool CancelaCupomECF(TDatacliente &dm)
{
    dm.ECF->CancelaCupom();
    AtualizaGrandeTotalECF(dm);
    return true;
}

bool CancelaNaoFiscalECF(TDatacliente &dm)
{
    dm.ECF->CancelaNaoFiscal();
    AtualizaGrandeTotalECF(dm);
    return true;
}

// One printer command covers the whole document, so the movement that AbreNaoFiscalECF records and
// the total that FechaNaoFiscalECF saves are both handled here. The movement goes first, so it has
// been executed even if rewriting ECF.CRY then fails.
bool NaoFiscalCompletoECF(TDatacliente &dm, const QString &totalizador, Money valor,
                          const QString &formaPagamento, const QString &observacao)
{
    dm.ECF->NaoFiscalCompleto(totalizador, valor, formaPagamento, observacao);
    GravaPAFMOVIMENTACAOR6(dm, QStringLiteral("CN"), true, false, false);
    AtualizaGrandeTotalECF(dm);
    return true;
}

} // namespace dolvero::pos
