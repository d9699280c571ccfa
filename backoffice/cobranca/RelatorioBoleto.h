#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Relatorio.h"

#include <QDate>
#include <QString>

#include <optional>

#include <vector>

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The bank slip of the slip run, the customer register's reprint, the second
// copy and the mail: one A4 slip per row, the payer's receipt above the cut
// line and the compensation part below it, with the typeable line and the
// Interleaved 2 of 5 bar code of CODIGODEBARRA, without text.
//
// The rows carry the charge (NOME, ENDERECO, CIDADE, DOCUMENTO,
// NUMERODOCUMENTO, NOSSONUMERO, CARTEIRA, VENCIMENTO, VALORTOTAL,
// REPNUMERICA, CODIGODEBARRA, MENSDEBAUT), the account (CEDENTE, CNPJ,
// CODIGOCEDENTE, MENSAGEM1 to MENSAGEM6, NOMEBANCO, NUMEROBANCO) and the
// charge class (CCMENSAGEM1 to CCMENSAGEM5, printed when `linhasDaClasse`).
Relatorio RelatorioBoleto(std::vector<fb::Row> linhas, bool linhasDaClasse);

// The slips of the run just made (AUXCOBRANCAS) through the account
// (CODIGO, CONTACORRENTE) and the class (0 for none), in the order they were
// made, with the customer's EMAIL.
std::vector<fb::Row> LinhasBoletosDaCobranca(fb::Attachment &conexao, int banco, const QString &contaCorrente,
                                             int classe);

// The slip of one charge of COBRANCAS, with the customer's EMAIL (the customer and its identity), its
// account found by the bank number the charge holds (CODIGOBOLETO).
std::vector<fb::Row> LinhasBoletoCobranca(fb::Attachment &conexao, std::int64_t cliente, const QString &boleto);

// The slips of the charges whose identity (COBRANCAS.BOLETO, "104B012345")
// lies from `inicial` to `final`, compared as text, for the second copy.
std::vector<fb::Row> LinhasBoletosSegundaVia(fb::Attachment &conexao, const QString &inicial, const QString &final);

// The slips to mail: those of customers with an address, by due date or
// by identity (compared as text, as typed), of one charge class when given.
struct SelecaoBoletosEmail
{
    bool porNumero = false;
    QDate vencimentoInicial;
    QDate vencimentoFinal;
    QString boletoInicial;
    QString boletoFinal;
    std::optional<int> classe;
};

// Ordered by identity and customer, with the customer's EMAIL.
std::vector<fb::Row> LinhasBoletosEmail(fb::Attachment &conexao, const SelecaoBoletosEmail &selecao);

} // namespace dolvero::retaguarda
