/*
 * Builds the objects the SOAP message tests compare with the XML files: requests to be written and
 * answers expected from reading. Amounts start as decimal text and become integers of
 * ten-thousandths, so no floating point enters the expected values. Each builder returns a fresh
 * object, which a test may alter without touching another. The values here and in the XML files
 * have to change together, as the tests compare them whole.
 */
#include "tests/common/farmaciapopular/Fixtures.h"

#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <limits>
#include <stdexcept>

namespace dolvero::farmaciapopular::teste {

QByteArray fixture(const QString &nome)
{
    // The macro has to be a string literal, because the slash is joined to it at compile time.
    const QString caminho = test::caminhoFonte(DOLVERO_FARMACIAPOPULAR_DADOS "/") + nome;
    const QByteArray bytes = test::readBytes(caminho);
    // An empty file counts as an absent one, so a wrong path stops the test with its name and not
    // with a puzzling comparison.
    if (bytes.isEmpty())
        throw std::runtime_error("missing fixture " + caminho.toStdString());
    return bytes;
}

QuantidadeFP qt(const char *texto)
{
    // Goes through rs() so that quantities and money share one parser; the raw integer is carried
    // over without rounding, "1,5" as 15000.
    return QuantidadeFP::fromRaw(rs(texto).raw());
}

Money rs(const char *texto)
{
    const auto valor = Money::parse(QString::fromUtf8(texto));
    // A mistyped literal throws here and can't pass as zero.
    if (!valor)
        throw std::invalid_argument(texto);
    return *valor;
}

namespace {

MedicamentoDTO medicamento(const char *codigo)
{
    MedicamentoDTO m;
    // Only the bar code is set; the caller fills what its message carries and the rest keeps its
    // default.
    m.coCodigoBarra = QString::fromUtf8(codigo);
    return m;
}

QDateTime horario(int ano, int mes, int dia, int h, int min, int s, int ms, int minutosDeUtc)
{
    // Qt takes the offset in seconds: -180 minutes become -10800, three hours behind UTC. A fixed
    // offset keeps the value independent of the machine's time zone.
    return QDateTime(QDate(ano, mes, dia), QTime(h, min, s, ms), Qt::OffsetFromUTC, minutosDeUtc * 60);
}

} // namespace

EstornoDTO pedidoEstorno()
{
    EstornoDTO e;
    MedicamentoDTO a = medicamento("7896004703398");
    a.qtDevolvida = qt("60");
    MedicamentoDTO b = medicamento("7891058017392");
    b.qtDevolvida = qt("1,5");
    // The list takes copies, so the fields must be set before this line. A test alters the second
    // item, so there must be at least two.
    e.arrMedicamentoDTO = {a, b};
    e.nuAutorizacao = QStringLiteral("1234567890123");
    e.nuCnpj = QStringLiteral("12345678000195");
    return e;
}

UsuarioFarmaciaDTO usuario()
{
    UsuarioFarmaciaDTO u;
    // Holds characters that are markup in XML; the next text has letters of two and three bytes in
    // UTF-8.
    u.senhaFarmacia = QStringLiteral("s3nh@&<x>");
    u.senhaVendedor = QStringLiteral("vênd€dor");
    u.usuarioFarmacia = QStringLiteral("farmacia01");
    u.usuarioVendedor = QStringLiteral("12345678909");
    return u;
}

SolicitacaoDTO pedidoSolicitacao()
{
    SolicitacaoDTO s;
    MedicamentoDTO m = medicamento("7896004703398");
    m.dsUnidApresentacao = QStringLiteral("COMPRIMIDO");
    m.qtPrescrita = qt("90");
    // One step of the fourth decimal, raw 600001, which would be lost with fewer decimals.
    m.qtSolicitada = qt("60,0001");
    m.vlPrecoVenda = rs("-0,3");
    s.arrMedicamentoDTO = {m};
    s.coSolicitacaoFarmacia = QStringLiteral("000123");
    // A bare carriage return would reach an XML reader as a line feed, and "]]>" may not stand in
    // plain text.
    s.dnaEstacao = QStringLiteral("DNA\r\nESTAÇÃO ]]> \"'");
    // The 7 is milliseconds, so a written fraction needs its zeros: .007.
    s.dtEmissaoReceita = horario(2024, 4, 30, 9, 5, 0, 7, -180);
    s.nuCnpj = QStringLiteral("12345678000195");
    s.nuCpf = QStringLiteral("12345678909");
    s.nuCrm = QStringLiteral("12345");
    s.sgUfCrm = QStringLiteral("SP");
    return s;
}

ConfirmacaoEstornoDTO respostaEstorno()
{
    ConfirmacaoEstornoDTO r;
    MedicamentoDTO a = medicamento("7896004703398");
    a.dsUnidApresentacao = QStringLiteral("COMPRIMIDO");
    // The amounts fit together: 60 units at 0,27 + 0,03 cost 18; with 30 reversed, the other 30
    // leave 8,1 + 0,9 = 9.
    a.inAutorizacaoEstorno = QStringLiteral("ESTORNO PARCIAL");
    a.qtAutorizada = qt("60");
    a.qtDevolvida = qt("60");
    a.qtEstornada = qt("30");
    a.statusTransacao = QStringLiteral("E");
    a.vlPrecoSubsidiadoMS = rs("0,27");
    a.vlPrecoSubsidiadoPaciente = rs("0,03");
    a.vlPrecoSubsidiadoPacientePosEstorno = rs("0,9");
    a.vlPrecoVenda = rs("18");
    a.vlrSubsidiadoMSPosEstorno = rs("8,1");
    a.vlrTotalVendaPosEstorno = rs("9");
    // Nothing is reversed here, so qtEstornada stays at its default and the amounts afterwards
    // equal those before: 12,5 + 1,39 = 13,89.
    MedicamentoDTO b = medicamento("7891058017392");
    b.dsUnidApresentacao = QStringLiteral("FRASCO");
    b.inAutorizacaoEstorno = QStringLiteral("Não há saldo para estorno");
    b.qtAutorizada = qt("1");
    b.qtDevolvida = qt("1");
    b.statusTransacao = QStringLiteral("N");
    b.vlPrecoSubsidiadoMS = rs("12,5");
    b.vlPrecoSubsidiadoPaciente = rs("1,39");
    b.vlPrecoSubsidiadoPacientePosEstorno = rs("1,39");
    b.vlPrecoVenda = rs("13,89");
    b.vlrSubsidiadoMSPosEstorno = rs("12,5");
    b.vlrTotalVendaPosEstorno = rs("13,89");
    r.arrMedicamentoDTO = {a, b};
    r.descMensagemErro = QStringLiteral("Estorno parcial: saldo da autorização é menor");
    r.inSituacaoEstorno = QStringLiteral("01E");
    r.nuEstorno = QStringLiteral("2300417");
    return r;
}

AutorizacaoDTO respostaSolicitacao()
{
    AutorizacaoDTO r;
    MedicamentoDTO m = medicamento("7896004703398");
    m.dsUnidApresentacao = QStringLiteral("COMPRIMIDO");
    m.inAutorizacaoMedicamento = QStringLiteral("S");
    // The remarks beside the values show the text in the XML: exponents, blanks around and binary
    // noise must all come out as exact ten-thousandths.
    m.qtAutorizada = qt("60");   // 6E1
    m.qtPrescrita = qt("90");
    m.qtSolicitada = qt("60");   // 60.00000000000001
    m.statusTransacao = QStringLiteral("A");
    m.vlPrecoSubsidiadoMS = rs("0,27");      // 0.2699999999999999
    m.vlPrecoSubsidiadoPaciente = rs("0,03"); // " 0.03 "
    // 0.30005 is 3000.5 ten-thousandths and becomes 3001; rounding half to even would give 3000.
    m.vlPrecoVenda = rs("0,3001");           // 0.30005, half away from zero
    r.arrMedicamentoDTO = {m};
    r.coSolicitacaoFarmacia = QStringLiteral("000123");
    r.inAutorizacaoSolicitacao = QStringLiteral("00S");
    r.noPessoa = QStringLiteral("JOSÉ DA CONCEIÇÃO");
    r.nuAutorizacao = QStringLiteral("1234567890123");
    return r;
}

ConfirmacaoAutorizacaoDTO respostaConfirmacao()
{
    ConfirmacaoAutorizacaoDTO r;
    MedicamentoDTO a = medicamento("7891058017392");
    a.qtAutorizada = qt("1");
    a.vlPrecoVenda = rs("-0,5");
    MedicamentoDTO b = medicamento("7896004703398");
    b.qtAutorizada = qt("0,5");
    r.arrMedicamentoDTO = {a, b};
    // The brackets are part of the value, which must come back with its entities resolved.
    r.coSolicitacaoFarmacia = QStringLiteral("<000124>");
    r.descMensagemErro = QStringLiteral("Confirmado & registrado \u2014 ok");
    r.inAutorizacaoSolicitacao = QStringLiteral("00S");
    // Blanks around a text are kept, although those around a number are dropped.
    r.noPessoa = QStringLiteral("  MARIA  ");
    r.nuAutorizacao = QStringLiteral("1234567890124");
    r.nuCupomFiscal = QStringLiteral("004512");
    r.statusConfirmacao = QStringLiteral("C");
    return r;
}

ConfirmacaoRecebimentoDTO respostaRecebimento()
{
    ConfirmacaoRecebimentoDTO r;
    r.codigoRetorno = QStringLiteral("00R");
    r.cupomVinculado = QStringLiteral("S");
    r.mensagemRetorno = QStringLiteral("Recebimento confirmado.");
    r.nuAutorizacao = QStringLiteral("1234567890124");
    r.statusRecebimento = QStringLiteral("R");
    return r;
}

RetornoPesquisaDTO respostaPesquisa()
{
    ItemPesquisaDTO a;
    MedicamentoDTO m = medicamento("7891058017392");
    m.qtAutorizada = qt("2");
    m.qtSolicitada = qt("2");
    m.vlPrecoVenda = rs("13,89");
    a.arrMedicamentoDTO = {m};
    a.coSolicitacaoFarmacia = QStringLiteral("000124");
    a.dtAutorizacao = horario(2024, 5, 2, 14, 30, 15, 250, -180);
    a.dtRecebimento = horario(2024, 5, 2, 14, 31, 0, 0, -180);
    a.dtSolicitacao = horario(2024, 5, 2, 14, 30, 0, 0, -180);
    a.nuAutorizacao = QStringLiteral("1234567890124");
    a.nuCpf = QStringLiteral("12345678909");
    a.nuCrm = QStringLiteral("12345");
    a.nuCupomFiscal = QStringLiteral("004512");
    a.sgUfCrm = QStringLiteral("SP");
    // This item has no medicines and only the request date; its other two dates stay without a
    // value.
    ItemPesquisaDTO b;
    b.coSolicitacaoFarmacia = QStringLiteral("000125");
    // Local time, unlike the other dates here, so the instant it means follows the time zone of
    // the machine running the test.
    b.dtSolicitacao = QDateTime(QDate(2024, 5, 3), QTime(8, 0), Qt::LocalTime);
    b.nuCpf = QStringLiteral("98765432100");
    b.nuCrm = QStringLiteral("54321");
    b.sgUfCrm = QStringLiteral("MG");

    RetornoPesquisaDTO r;
    r.arrItemPesquisaDTO = {a, b};
    r.codigoRetorno = QStringLiteral("00P");
    r.dataFim = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59, 999), Qt::UTC);
    r.dataInicio = horario(2024, 5, 1, 0, 0, 0, 0, -180);
    r.nuCnpj = QStringLiteral("12345678000195");
    r.nuCnpjMatriz = QStringLiteral("12345678000195");
    r.numeroPagina = 1;
    r.quantidadePaginas = 3;
    r.statusTransacao = QStringLiteral("T");
    r.totalTransacoes = 41;
    // The lowest 32-bit value, to show that the whole range is read, sign included.
    r.totalTransacoesPagina = std::numeric_limits<qint32>::min();
    return r;
}

} // namespace dolvero::farmaciapopular::teste
