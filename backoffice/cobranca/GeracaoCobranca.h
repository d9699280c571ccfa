#pragma once

#include "backoffice/cobranca/RemessaDebito.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The steps of a bank slip or automatic-debit run, apart from its window:
// the customers to charge, the charge of each one (PROC_GERACOBRANCA), the
// slips of the run's rows and the debit remittance with its counter.

// The account of the run (a row of BANCOS).
struct ContaCobranca
{
    int codigo = 0;           // CODIGO
    QString contaCorrente;    // CONTACORRENTE
    QString nome;             // NOME
    int codigoBoleto = 0;     // CODIGOBOLETO
    Money valorBoleto;        // VALORBOLETO, the fee of each slip
    Money valorMinimo;        // VALORMINIMO
    QString layoutBanco;      // LAYOUTBANCO
    QString codigoCedente;    // CODIGOCEDENTE
    QString layoutRemessa;    // DEBAUTLAYOUTEMISSAO
    ContaDebito debito;       // the remittance's columns
};

// Reads the account (CODIGO, CONTACORRENTE); raises when it does not exist.
ContaCobranca LeContaCobranca(fb::Attachment &conexao, int codigo, const QString &contaCorrente);

// What the run charges.
struct FiltroCobranca
{
    bool debitoAutomatico = false;   // "Débito automático" mode
    int classe = 0;                  // the charge class, 0 for every class
    bool classeDebitoAutomatico = false; // its DEBITOAUTOMATICO is 'Y'
    QDate inicial, final;            // the instalments' due dates
    QDate vencimento;                // the slips' due date
    bool desconsideraVencDif = false; // "Desconsiderar o vencimento diferenciado"
    bool individual = false;         // only the customers of COBRANCAINDIVIDUAL
};

struct ClienteCobranca
{
    std::int64_t codigo = 0;
    QString nome;
};

// The customers with open instalments due in the period, by name, leaving
// out the instalments of an agreement remittance still open: of the
// class when one is chosen; in slip mode without those registered for
// automatic debit, unless a class whose DEBITOAUTOMATICO is 'N' was chosen;
// in debit mode only those registered at the account's bank; only the picked
// ones in an individual run.
std::vector<ClienteCobranca> ClientesACobrar(fb::Attachment &conexao, const ContaCobranca &conta,
                                             const FiltroCobranca &filtro);

// Charges one customer through PROC_GERACOBRANCA, committed on its own.
void CobraCliente(fb::Attachment &conexao, const ContaCobranca &conta, const FiltroCobranca &filtro,
                  std::int64_t cliente);

// Completes the run's rows of AUXCOBRANCAS with their slips (when the
// account's layout is LayoutCaixaSemRegistro) and writes the same columns
// into each charge's row of COBRANCAS, found by the identity the procedure
// gave it, all in one transaction. A row whose slip cannot be made is left as
// it is and named in the list returned ("Boleto do cliente 12 - MARIA: ...").
QStringList MontaBoletos(fb::Attachment &conexao, const ContaCobranca &conta, bool debitoAutomatico);

// The debit remittance of the run's rows: the file is written under a
// temporary name in its folder, the account's counter raised to its NSA in
// one transaction (refused when another run raised it meanwhile), and the file
// renamed after the commit. Any failure leaves no file and the counter as it
// was, and raises ErroRemessa. Returns the remittance (its charges left out
// listed in `deixadas`). Does nothing, returning an empty one, when the
// account's layout is not LayoutFebraban04.
RemessaDebito GravaRemessaDebito(fb::Attachment &conexao, const ContaCobranca &conta);

// The message naming the charges left out of a remittance, empty when none.
QString MensagemCobrancasDeixadas(const RemessaDebito &remessa);

} // namespace dolvero::retaguarda
