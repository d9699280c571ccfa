#pragma once

#include <functional>

#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace dolvero::fb {
class Attachment;
class Statement;
class Transaction;
} // namespace dolvero::fb

namespace dolvero::retaguarda {

// One paid line of a bank return, as PROC_RETORNOCOBRANCA takes it.
struct BaixaCobranca
{
    int banco = 0;          // CODIGOBOLETO
    QString conta;          // CONTACORRENTE
    QString boleto;         // the charge's identity, "104B012345"
    Money valorOriginal;
    Money valorPago;
    QDate dataPagamento;
    QString vencimento;     // "DD/MM/YYYY" or "não consta."
    int centroCusto = 0;
    QString operador;
    bool debitoAutomatico = false;
};

// Settles the charge in the caller's transaction and answers the report line.
// A charge already paid or not found changes nothing and says so.
QString ProcRetorno(fb::Attachment &conexao, fb::Transaction &tra, const BaixaCobranca &baixa);

// The same call prepared once, for the lines of a whole file.
class ChamadaRetorno
{
public:
    ChamadaRetorno(fb::Attachment &conexao, fb::Transaction &tra);
    ~ChamadaRetorno();
    QString operator()(fb::Transaction &tra, const BaixaCobranca &baixa);

private:
    std::unique_ptr<fb::Statement> chamada_;
};

// The account a return is applied to, and who applies it.
struct ContaRetorno
{
    int codigoBoleto = 0;
    QString contaCorrente;
    int centroCusto = 0;
    QString operador;
};

// What a return applied gives: the report and where the file went.
struct ResultadoBaixa
{
    QStringList relatorio;
    QString movidoPara;    // the file in "Baixados"; empty when it could not be moved
    QString falhaMovimento; // the message of a move that failed
};

// Applies a CNAB 240 slip return: the whole file is read and checked first
// (a bad file raises ErroArquivoRetorno naming the line and the field, and
// nothing is applied); then every paid slip is settled in one transaction,
// committed whole or rolled back whole (a failure of the database raises and
// leaves the file in place); only after the commit the file moves into
// "Baixados" of its own folder, never replacing a file there.
// `avanca`, when given, is told after each record applied: how many, of how
// many.
using AvancoBaixa = std::function<void(int feitos, int total)>;
ResultadoBaixa BaixaRetornoCnab240(fb::Attachment &conexao, const ContaRetorno &conta, const QString &arquivo,
                                   const AvancoBaixa &avanca = {});

struct ContaCobranca;

// Applies a FEBRABAN 04 debit return of the account `debito` (read with
// LeContaCobranca): checked whole first as the slip return; then, in one
// transaction, registrations B add or drop the customer's DEBITOAUTOMATICO
// row at the bank, debits F of codes "00" and "31" are settled and other
// codes reported, and registrations naming unknown customers are answered
// with a file of records C written under a temporary name, the account's
// counter raised once; after the commit the answer file takes its name and
// the return moves into "Baixados". An answer file that cannot be written
// raises ErroRemessa and applies nothing.
ResultadoBaixa BaixaRetornoDebito(fb::Attachment &conexao, const ContaCobranca &debito, const ContaRetorno &conta,
                                  const QString &arquivo, const AvancoBaixa &avanca = {});

// Moves the file into the subfolder "Baixados" of its folder (made when
// missing) under its own name, never over a file already there. Returns the
// new path, or an empty one with the reason in `falha`.
QString MoveParaBaixados(const QString &arquivo, QString &falha);

} // namespace dolvero::retaguarda
