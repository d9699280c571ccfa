#pragma once

// A benefit-programme sale recorded as the checkout records it: the
// request's PREAUTORIZACAOFP rows as the order form writes them on an
// authorisation, the medicines registered through PROC_CADASTRAITEMNAVENDA
// as programme items, and the sale through PROC_EXECVENDAVISTA or
// PROC_EXECVENDAPRAZO with FARMACIAPOPULAR 'Y'.

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace dolvero::test {

// One authorised medicine: packages sold and authorised, and the
// programme's values for the whole line, in cents.
struct MedicamentoPrograma
{
    QString codigo;
    QString descricao;
    std::int64_t embalagens = 1;
    std::int64_t unidadesPorEmbalagem = 1;
    std::int64_t governoCentavos = 0;
    std::int64_t pacienteCentavos = 0;
};

struct SolicitacaoPrograma
{
    std::int64_t numero = 0;
    QString autorizacao;
    QString paciente = QStringLiteral("CARLOS SOUZA");
    QString cpf = QStringLiteral("987.654.321-00");
    QString crm = QStringLiteral("12345");
    QString estadoCrm = QStringLiteral("SP");
    QDate prescricao = QDate(2024, 5, 2);
    std::vector<MedicamentoPrograma> medicamentos;
};

// A product of the catalogue with the programme's price, in cents, and a
// stock of 100.
void cadastraMedicamentoPrograma(fb::Attachment &att, const QString &codigo, const QString &nome,
                                 std::int64_t precoCentavos);

// The request's rows, one per medicine (units = packages x units per
// package), committed.
void gravaSolicitacaoPrograma(fb::Attachment &att, const SolicitacaoPrograma &solicitacao);

// The medicines as programme items of the terminal, each in a transaction of
// its own, committed.
void lancaItensPrograma(fb::Attachment &att, std::int64_t caixa, const std::vector<MedicamentoPrograma> &medicamentos);

// The values of page 2's ENTER for a programme sale.
struct VendaPrograma
{
    bool prazo = false;
    std::int64_t codigoVenda = 0;
    std::int64_t caixa = 1;
    std::int64_t idSessao = 1;
    std::int64_t solicitacao = 0;
    std::int64_t codigoCliente = 0;
    std::int64_t atendente = 1;
    std::int64_t dinheiroCentavos = 0;
    std::int64_t entradaCentavos = 0; // credit only
    std::int64_t parcelas = 1;        // credit only
    std::int64_t numeroCoo = 0;
    QString farmaciaPopular = QStringLiteral("Y");
    QString pbm = QStringLiteral("FARM.POPULAR");
};

void gravaVendaPrograma(fb::Attachment &att, fb::Transaction &tra, const VendaPrograma &venda);
// In a transaction of its own, committed.
void gravaVendaProgramaSozinha(fb::Attachment &att, const VendaPrograma &venda);

} // namespace dolvero::test
