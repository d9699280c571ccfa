/*
 * Holds the cash movement statement and the code that fills it. The two must change together: each
 * named placeholder in the text has its line in PreencheMovimento.
 */
#include "pos/caixa/MovimentoCaixa.h"

#include "common/consulta/Consulta.h"

namespace dolvero::pos {

QString ComandoReforcoRetirada()
{
    // Firebird generators stand outside transactions, so a call that is rolled back still uses up
    // its number.
    return QStringLiteral("EXECUTE PROCEDURE PROC_REFORCO_RETIRADA(:TIPO, :DATA, :DATAMOVIMENTO, :DESCRICAO, :VALOR,"
                          " :NUMEROSERIE, NEXT VALUE FOR GEN_NUMEROCOO, :CONTADOR, :TERMINAL, :IDSESSAO)");
}

// Values are fitted to the columns here, so callers need not: a valor of 10,005 goes as 10,01, and
// a descricao of 70 characters loses its last 10.
void PreencheMovimento(Consulta &procedimento, const MovimentoCaixa &movimento)
{
    procedimento.parametro(QStringLiteral("TIPO"), std::int64_t(movimento.tipo));
    procedimento.parametro(QStringLiteral("DATA"), movimento.data);
    procedimento.parametro(QStringLiteral("DATAMOVIMENTO"), movimento.data);
    procedimento.parametro(QStringLiteral("DESCRICAO"), movimento.descricao.left(60));
    // The column keeps cents; halves away from zero, as the sale screen rounds.
    procedimento.parametro(QStringLiteral("VALOR"),
                           fb::toValue(movimento.valor.rounded(2, Rounding::HalfAwayFromZero)));
    procedimento.parametro(QStringLiteral("NUMEROSERIE"), QStringLiteral("NAOFISCAL"));
    procedimento.parametro(QStringLiteral("CONTADOR"), std::int64_t(0));
    procedimento.parametro(QStringLiteral("TERMINAL"), movimento.terminal);
    procedimento.parametro(QStringLiteral("IDSESSAO"), movimento.idSessao);
}

} // namespace dolvero::pos
