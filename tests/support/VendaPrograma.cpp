/*
 * Writes the database rows of a programme sale through SQL and stored procedures, with values
 * bound by position. The product goes in first, then the request, the terminal's items and finally
 * the sale, which refers to the request by its number and to the items' terminal by caixa. Each
 * step commits its own work except gravaVendaPrograma, which runs in the caller's transaction.
 */
#include "tests/support/VendaPrograma.h"

namespace dolvero::test {

namespace {

fb::Value centavosPrograma(std::int64_t valor)
{
    return fb::Numeric{valor, 2};
}

// Takes a whole number and scales it to four decimals: 3 becomes 30000 with scale 4, that is
// 3.0000.
fb::Value quatroCasasPrograma(std::int64_t inteiro)
{
    return fb::Numeric{inteiro * 10000, 4};
}

} // namespace

void cadastraMedicamentoPrograma(fb::Attachment &att, const QString &codigo, const QString &nome,
                                 std::int64_t precoCentavos)
{
    fb::Transaction tra(att);
    // The ordinary price is twice the programme's, so the two can be told apart: 1050 cents stores
    // 21.00 and 10.50.
    att.execute(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, PRECOFARMACIAPOPULAR, "
                                    "ESTOQUEATUAL) VALUES (?, ?, 'UN', ?, ?, 100)"),
                {codigo, nome, centavosPrograma(precoCentavos * 2), centavosPrograma(precoCentavos)});
    tra.commit();
}

void gravaSolicitacaoPrograma(fb::Attachment &att, const SolicitacaoPrograma &s)
{
    fb::Transaction tra(att);
    // One transaction covers the whole request, so a failed insert leaves none of its rows
    // committed. Two packages of 30 units store QUANTIDADE 60.0000 and QUANTIDADEINTEGRAL 2.0000.
    for (const MedicamentoPrograma &m : s.medicamentos)
        att.execute(tra, QStringLiteral("INSERT INTO PREAUTORIZACAOFP (SOLICITACAO, CODIGOPRODUTO, AUTORIZACAO, DATA, "
                                        "HORA, DESCRICAO, CPFPACIENTE, NOMEPACIENTE, CRM, ESTADOCRM, DATAPRESCRICAO, "
                                        "QUANTIDADE, QUANTIDADEDIARIA, QUANTIDADEINTEGRAL, VALORUNITARIOGOVERNO, "
                                        "VALORUNITARIOPACIENTE, USUARIOVENDEDOR, SENHAVENDEDOR) "
                                        "VALUES (?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, "
                                        "'98765432100', 'senha')"),
                    {s.numero, m.codigo, s.autorizacao, m.descricao, s.cpf, s.paciente, s.crm, s.estadoCrm,
                     s.prescricao, quatroCasasPrograma(m.embalagens * m.unidadesPorEmbalagem),
                     quatroCasasPrograma(m.embalagens), centavosPrograma(m.governoCentavos),
                     centavosPrograma(m.pacienteCentavos)});
    tra.commit();
}

void lancaItensPrograma(fb::Attachment &att, std::int64_t caixa, const std::vector<MedicamentoPrograma> &medicamentos)
{
    // Numbering restarts at 0 on each call, so pass all the medicines of one sale together.
    std::int64_t item = 0;
    for (const MedicamentoPrograma &m : medicamentos) {
        fb::Transaction tra(att);
        // Each item draws its own number from the generator. Firebird does not take generator
        // values back on rollback, so gaps can appear.
        const std::int64_t coo = att.generatorValue(tra, QStringLiteral("GEN_NUMEROCOO"));
        att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRAITEMNAVENDA(0, ?, ?, 2, ?, 'N', 0, ?, -1, -1, "
                                        "'NAOFISCAL', ?, ?, 1, '1899-12-30', 0, 'Y')"),
                    {m.codigo, fb::Numeric{m.embalagens * 1000, 3}, caixa, item++, coo,
                     quatroCasasPrograma(m.unidadesPorEmbalagem)});
        tra.commit();
    }
}

// Leaves the commit to the caller, who can inspect or undo the sale first. The entry and the
// instalments are bound only for a credit sale; the cash branch ignores them.
void gravaVendaPrograma(fb::Attachment &att, fb::Transaction &tra, const VendaPrograma &v)
{
    if (v.prazo)
        att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAPRAZO(?, 0, '1899-12-30', ?, ?, '', '', ?, ?, ?, "
                                        "0, 0, ?, ?, ?, 'NAOFISCAL', ?, 0, ?, '', '', '', '', '', 0, 0, ?)"),
                    {v.codigoVenda, v.caixa, v.codigoCliente, centavosPrograma(v.entradaCentavos), v.parcelas,
                     v.atendente, centavosPrograma(v.dinheiroCentavos), v.farmaciaPopular, v.solicitacao,
                     v.numeroCoo, v.idSessao, v.pbm});
    else
        att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAVISTA(?, 0, '1899-12-30', ?, ?, '', '', ?, ?, ?, "
                                        "?, ?, 'NAOFISCAL', 0, ?, '', '', '', '', '', 0, 0, ?)"),
                    {v.codigoVenda, v.caixa, v.codigoCliente, v.atendente, centavosPrograma(v.dinheiroCentavos),
                     v.farmaciaPopular, v.solicitacao, v.numeroCoo, v.idSessao, v.pbm});
}

// An exception from the procedure skips the commit and reaches the test.
void gravaVendaProgramaSozinha(fb::Attachment &att, const VendaPrograma &venda)
{
    fb::Transaction tra(att);
    gravaVendaPrograma(att, tra, venda);
    tra.commit();
}

} // namespace dolvero::test
