// The SOAP messages without the network: the requests byte for byte, each
// answer class read whole, faults, and every kind of answer that must be
// refused with its reason and place.

#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/farmaciapopular/MensagemSoap.h"
#include "tests/common/farmaciapopular/Fixtures.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::farmaciapopular;
using namespace dolvero::farmaciapopular::teste;

namespace {

// Drives the SOAP writer and reader directly with byte arrays. Requests built by the fixtures are
// written and compared with stored files, and stored or hand-made answers are parsed into the DTO
// class given as template argument. Failures are seen through ErroServicoFP, whose kind, reason
// and full text are checked; this helper turns the exception into a value for the tests that
// expect one. The small builders further down nest inside one another, from the envelope to the
// medicine list, so that a bad answer can be given by its faulty fragment alone.
template <class Resposta>
ErroServicoFP erroDe(const QByteArray &corpo, const QString &operacao)
{
    try {
        soap::leResposta<Resposta>(corpo, Namespace, operacao);
    } catch (const ErroServicoFP &erro) {
        return erro;
    }
    // Reached when nothing was thrown. The kind is one that the callers don't expect, so their
    // comparison fails and prints this text.
    return ErroServicoFP(ErroServicoFP::Tipo::Configuracao, QStringLiteral("(the answer was read)"));
}

TEST(MensagemSoap, TheRequestsAreWrittenByteForByte)
{
    // Equality of the whole byte array also fixes element order, blanks and the way characters are
    // escaped.
    EXPECT_EQ(soap::escrevePedido(Namespace, QStringLiteral("executarEstorno"), pedidoEstorno(), usuario()),
              fixture(QStringLiteral("pedido_executarEstorno.xml")));
    EXPECT_EQ(soap::escrevePedido(Namespace, QStringLiteral("executarSolicitacao"), pedidoSolicitacao(), usuario()),
              fixture(QStringLiteral("pedido_executarSolicitacao.xml")));
}

TEST(MensagemSoap, ATextThatXmlCannotCarryIsRefusedBeforeAnythingIsSent)
{
    // XML 1.0 has no way to carry these characters, not even as numeric references, so escaping
    // can't help. Positions count from 1: in the first text the control character follows five
    // digits and is at 6. The last two are halves of a surrogate pair standing alone.
    const struct
    {
        QString texto;
        const char *motivo;
    } casos[] = {
        {QStringLiteral("12345\x01"), "U+0001, posição 6"},
        {QStringLiteral("a\x0b"), "U+000b"},
        {QString(QChar(0xFFFE)), "U+fffe"},
        {QString(QChar(0xD800)) + QLatin1Char('x'), "posição 1"},
        {QLatin1Char('x') + QString(QChar(0xDC00)), "posição 2"},
    };
    for (const auto &c : casos) {
        EstornoDTO pedido = pedidoEstorno();
        // Index 1 here is [2] in the expected path, which counts from 1 as well.
        pedido.arrMedicamentoDTO[1].coCodigoBarra = c.texto;
        try {
            soap::escrevePedido(Namespace, QStringLiteral("executarEstorno"), pedido, usuario());
            // Without this line a request that was written without complaint would pass the test.
            ADD_FAILURE() << c.motivo;
        } catch (const ErroServicoFP &erro) {
            EXPECT_EQ(erro.tipo(), ErroServicoFP::Tipo::Pedido);
            // The path starts at the operation's first argument, in0, and leads to the very field,
            // so the user can be told which medicine to correct.
            EXPECT_TRUE(erro.motivo().contains(QStringLiteral("in0.arrMedicamentoDTO[2].coCodigoBarra")))
                << erro.motivo().toStdString();
            EXPECT_TRUE(erro.motivo().contains(QString::fromUtf8(c.motivo))) << erro.motivo().toStdString();
        }
    }
    // A pair of halves is one character, and goes.
    EstornoDTO pedido = pedidoEstorno();
    // Four bytes in UTF-8 and two QChars in the string: the check must refuse a lone half without
    // refusing a pair, and the pair must go out as the same four bytes.
    pedido.nuCnpj = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_TRUE(soap::escrevePedido(Namespace, QStringLiteral("executarEstorno"), pedido, usuario())
                    .contains("<nuCnpj xsi:type=\"xsd:string\">\xF0\x9F\x98\x80</nuCnpj>"));
}

TEST(MensagemSoap, EachAnswerClassIsReadWhole)
{
    // The class and the operation name have to agree with the file; the reader derives the
    // expected response element from the operation.
    EXPECT_EQ(soap::leResposta<ConfirmacaoEstornoDTO>(fixture(QStringLiteral("resposta_executarEstorno.xml")), Namespace,
                                                      QStringLiteral("executarEstorno")),
              respostaEstorno());
    EXPECT_EQ(soap::leResposta<AutorizacaoDTO>(fixture(QStringLiteral("resposta_executarSolicitacao.xml")), Namespace,
                                               QStringLiteral("executarSolicitacao")),
              respostaSolicitacao());
    EXPECT_EQ(soap::leResposta<ConfirmacaoAutorizacaoDTO>(fixture(QStringLiteral("resposta_confirmarAutorizacao.xml")),
                                                          Namespace, QStringLiteral("confirmarAutorizacao")),
              respostaConfirmacao());
    EXPECT_EQ(soap::leResposta<ConfirmacaoRecebimentoDTO>(fixture(QStringLiteral("resposta_confirmarRecebimento.xml")),
                                                          Namespace, QStringLiteral("confirmarRecebimento")),
              respostaRecebimento());
    const RetornoPesquisaDTO pesquisa = soap::leResposta<RetornoPesquisaDTO>(
        fixture(QStringLiteral("resposta_pesquisarAutorizacoes.xml")), Namespace, QStringLiteral("pesquisarAutorizacoes"));
    EXPECT_EQ(pesquisa, respostaPesquisa());
    // QDateTime compares instants, so 14:30:15.250 at -03:00 equals 17:30:15.250 in UTC. The
    // equality above would not notice a lost offset.
    EXPECT_EQ(pesquisa.arrItemPesquisaDTO.at(0).dtAutorizacao->offsetFromUtc(), -3 * 3600);
}

TEST(MensagemSoap, AFaultRaisesWithItsFaultString)
{
    // A fault is a well-formed answer too, but it must raise an error of its own kind and not pass
    // for one that couldn't be read.
    const ErroServicoFP erro = erroDe<ConfirmacaoEstornoDTO>(fixture(QStringLiteral("falha.xml")), QStringLiteral("executarEstorno"));
    EXPECT_EQ(erro.tipo(), ErroServicoFP::Tipo::FalhaSoap);
    EXPECT_EQ(erro.motivo(), QStringLiteral("Usuário ou senha do vendedor inválidos"));
    // The code is kept as sent, with its prefix.
    EXPECT_EQ(erro.codigoFalha(), QStringLiteral("soapenv:Server.userException"));
    // what() puts a sentence for the user before the reason, while motivo() holds the reason
    // alone.
    EXPECT_EQ(QString::fromStdString(erro.what()),
              QStringLiteral("O serviço do Farmácia Popular recusou a operação: Usuário ou senha do vendedor inválidos"));
}

// An answer of executarEstorno with the given body content (the response
// element and what follows it), in the service's namespace as ns1.
QByteArray envelope(const QByteArray &corpo, const QByteArray &cabeca = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    // The body goes in as it is, neither escaped nor checked, so broken XML can be built on
    // purpose. The prefixes declared here are the ones fragments may use; p and x are left
    // undeclared, and some cases depend on that. The ns1 address must equal Namespace, or even the
    // good answers would be refused. Passing another cabeca replaces the XML declaration, as the
    // encoding and DOCTYPE cases do.
    return cabeca +
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns1=\"http://servico.farmaciapopular.invalid/\">"
           "<soapenv:Body>" +
           corpo + "</soapenv:Body></soapenv:Envelope>";
}

QByteArray resposta(const QByteArray &retorno)
{
    // The element is named after executarEstorno, the operation these answers are read with.
    return envelope("<ns1:executarEstornoResponse>" + retorno + "</ns1:executarEstornoResponse>");
}

QByteArray confirmacao(const QByteArray &campos)
{
    // The result is called r, which is why the expected paths begin with "r".
    return resposta("<r xsi:type=\"ns1:ConfirmacaoEstornoDTO\">" + campos + "</r>");
}

QByteArray lista(const QByteArray &itens, const QByteArray &atributos = "")
{
    // The attributes are glued to the element name, so a caller's text must begin with a blank.
    return confirmacao("<arrMedicamentoDTO" + atributos + ">" + itens + "</arrMedicamentoDTO>");
}

TEST(MensagemSoap, WhatIsNotACompleteAnswerIsRefusedWithItsReasonAndPlace)
{
    // The rows go from the outside in: XML and encoding, envelope and body, result, fields and
    // types, numbers, lists, references. In the last group href="#a" stands for the element with
    // that id placed after the response. Each such element has to be read exactly once: an unknown
    // id, a second use, a repeated id, an unused element and a reference to a reference are all
    // errors. List items count from 1 in the paths, so an empty <i/> before the bad one gives [2].
    const struct
    {
        const char *descricao;
        // Bytes and not text, since some rows are not valid UTF-8. The UTF-16 row passes its
        // length, 10, because its zero bytes would otherwise end the literal early. The cut row
        // loses 10 of the 19 bytes of the closing envelope tag and ends in "</soapenv".
        QByteArray corpo;
        // A fragment the reason must contain, not the whole of it. Where it names a path, the
        // place is tested together with the cause.
        const char *motivo;
    } casos[] = {
        {"empty", "", "XML inválido"},
        {"not XML", "Service Unavailable", "XML inválido na linha 1"},
        {"cut", resposta("<r><nuEstorno>1</nuEstorno></r>").chopped(10), "XML inválido"},
        {"two roots", resposta("<r/>") + "<x/>", "XML inválido"},
        {"undeclared prefix", resposta("<r><nuEstorno>1</nuEstorno><p:x/></r>"), "XML inválido"},
        {"undefined entity", confirmacao("<nuEstorno>&nbsp;</nuEstorno>"), "XML inválido"},
        {"not UTF-8 bytes", confirmacao("<nuEstorno>S\xe3o</nuEstorno>"), "XML inválido"},
        {"Latin-1 declared", envelope("<ns1:executarEstornoResponse><r/></ns1:executarEstornoResponse>",
                                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
         "está em ISO-8859-1, e não em UTF-8"},
        {"UTF-16", QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), "não está em UTF-8"},
        {"DOCTYPE", envelope("<ns1:executarEstornoResponse><r><nuEstorno>&e;</nuEstorno></r></ns1:executarEstornoResponse>",
                             "<!DOCTYPE x [<!ENTITY e \"1\">]>"),
         "DOCTYPE"},
        {"instruction", confirmacao("<nuEstorno>1<?pi x?></nuEstorno>"), "conteúdo inesperado num valor simples"},
        {"SOAP 1.2", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>",
         "não é um envelope SOAP 1.1 (e:Envelope)"},
        {"no body", "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "não traz o corpo"},
        {"two bodies", "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body/><e:Body/></e:Envelope>",
         "Envelope: elemento inesperado e:Body"},
        {"empty body", envelope(""), "o corpo (Body) da mensagem está vazio"},
        {"another operation", envelope("<ns1:executarSolicitacaoResponse><r/></ns1:executarSolicitacaoResponse>"),
         "a resposta esperada é executarEstornoResponse"},
        {"another namespace", envelope("<executarEstornoResponse><r/></executarEstornoResponse>"),
         "a resposta esperada é executarEstornoResponse do namespace http://servico.farmaciapopular.invalid/"},
        {"no result", resposta(""), "executarEstornoResponse: a resposta não traz o resultado"},
        {"two results", resposta("<r/><r/>"), "a resposta traz 2 resultados"},
        {"nil result", resposta("<r xsi:nil=\"true\"/>"), "r: elemento nulo"},
        {"unknown element", confirmacao("<nuEstorno>1</nuEstorno><qtEstornada>1</qtEstornada>"),
         "r: elemento inesperado qtEstornada"},
        {"qualified element", confirmacao("<ns1:nuEstorno>1</ns1:nuEstorno>"), "r: elemento inesperado ns1:nuEstorno"},
        {"repeated element", confirmacao("<nuEstorno>1</nuEstorno><nuEstorno>1</nuEstorno>"),
         "r.nuEstorno: o elemento aparece mais de uma vez"},
        {"text in a class", confirmacao("<nuEstorno>1</nuEstorno>solto"), "r: texto fora de um elemento (\"solto\")"},
        {"element in a value", confirmacao("<nuEstorno>1<b>2</b></nuEstorno>"), "r.nuEstorno: conteúdo inesperado"},
        {"nil with content", confirmacao("<nuEstorno xsi:nil=\"true\"><x/></nuEstorno>"), "r.nuEstorno: elemento nulo com conteúdo"},
        {"bad nil", confirmacao("<nuEstorno xsi:nil=\"yes\"/>"), "r.nuEstorno: xsi:nil inválido (\"yes\")"},
        {"another type", resposta("<r xsi:type=\"ns1:AutorizacaoDTO\"/>"), "r: tipo inesperado (\"ns1:AutorizacaoDTO\")"},
        {"undeclared type prefix", confirmacao("<nuEstorno xsi:type=\"x:string\">1</nuEstorno>"),
         "r.nuEstorno: tipo inesperado (\"x:string\")"},
        {"number as text type", lista("<i><qtEstornada xsi:type=\"xsd:string\">1</qtEstornada></i>"),
         "r.arrMedicamentoDTO[1].qtEstornada: tipo inesperado (\"xsd:string\")"},
        {"bad number", lista("<i><qtEstornada>1,5</qtEstornada></i>"),
         "r.arrMedicamentoDTO[1].qtEstornada: \"1,5\" não é um número"},
        {"empty number", lista("<i/><i><qtEstornada></qtEstornada></i>"),
         "r.arrMedicamentoDTO[2].qtEstornada: \"\" não é um número"},
        {"NaN", lista("<i><vlPrecoVenda>NaN</vlPrecoVenda></i>"), "\"NaN\" não é uma quantidade nem um valor"},
        {"huge number", lista("<i><qtEstornada>1e300</qtEstornada></i>"), "fora do intervalo"},
        {"count above the items", lista("<i/>", " soapenc:arrayType=\"ns1:MedicamentoDTO[2]\""),
         "r.arrMedicamentoDTO: a lista declara 2 itens e traz 1"},
        {"count below the items", lista("<i/><i/>", " soapenc:arrayType=\"ns1:MedicamentoDTO[1]\""),
         "a lista declara 1 itens e traz 2"},
        {"bad count", lista("<i/>", " soapenc:arrayType=\"ns1:MedicamentoDTO[x]\""), "arrayType inválido"},
        {"nil item", lista("<i/><i xsi:nil=\"1\"/>"), "r.arrMedicamentoDTO[2]: item nulo"},
        {"list as a class", lista("<i/>", " xsi:type=\"ns1:MedicamentoDTO\""), "r.arrMedicamentoDTO: tipo inesperado"},
        {"dangling reference", resposta("<r href=\"#id9\"/>"), "r: referência a um id que não existe (\"#id9\")"},
        {"reference without #", resposta("<r href=\"id0\"/>") , "r: referência inválida"},
        {"reference with content", envelope("<ns1:executarEstornoResponse><r href=\"#a\"><x/></r>"
                                            "</ns1:executarEstornoResponse><m id=\"a\"/>"),
         "r: referência com conteúdo"},
        {"unread multiRef", envelope("<ns1:executarEstornoResponse><r/></ns1:executarEstornoResponse><m id=\"a\"/>"),
         "o elemento de id \"a\" não faz parte da resposta"},
        {"multiRef read twice",
         envelope("<ns1:executarEstornoResponse><r><arrMedicamentoDTO><i href=\"#a\"/><i href=\"#a\"/></arrMedicamentoDTO>"
                  "</r></ns1:executarEstornoResponse><m id=\"a\"/>"),
         "r.arrMedicamentoDTO[2]: o elemento de id \"a\" é referido mais de uma vez"},
        {"repeated id", envelope("<ns1:executarEstornoResponse><r href=\"#a\"/></ns1:executarEstornoResponse>"
                                 "<m id=\"a\"/><m id=\"a\"/>"),
         "o id \"a\" aparece mais de uma vez"},
        {"reference to a reference",
         envelope("<ns1:executarEstornoResponse><r href=\"#a\"/></ns1:executarEstornoResponse><m id=\"a\" href=\"#b\"/><m id=\"b\"/>"),
         "referência a outra referência"},
        {"element after the answer without id", envelope("<ns1:executarEstornoResponse><r/></ns1:executarEstornoResponse><m/>"),
         "Body: elemento inesperado m"},
    };
    for (const auto &c : casos) {
        const ErroServicoFP erro = erroDe<ConfirmacaoEstornoDTO>(c.corpo, QStringLiteral("executarEstorno"));
        // A refusal of another kind fails here, and so does an answer that was read after all,
        // through the Configuracao value of erroDe.
        EXPECT_EQ(erro.tipo(), ErroServicoFP::Tipo::RespostaInvalida) << c.descricao << ": " << erro.what();
        EXPECT_TRUE(erro.motivo().contains(QString::fromUtf8(c.motivo))) << c.descricao << ": " << erro.what();
        // The opening sentence belongs to what(); the reason follows it.
        EXPECT_TRUE(QString::fromStdString(erro.what()).startsWith(
            QStringLiteral("A resposta do serviço do Farmácia Popular não pôde ser lida: ")))
            << c.descricao;
    }
}

TEST(MensagemSoap, WhatSoapEncodingAllowsIsReadAsTheSameAnswer)
{
    // Fields left alone keep their defaults, so an absent element, one marked nil and an empty
    // text must all read as the same value.
    ConfirmacaoEstornoDTO esperado;
    // One medicine with default fields; its quantity is set next.
    esperado.arrMedicamentoDTO.resize(1);
    esperado.arrMedicamentoDTO[0].qtEstornada = qt("30");
    esperado.nuEstorno = QStringLiteral("7");
    // The first answer has the list after the number and no types inside the result. The second
    // changes the order and adds a comment, a CDATA section, nil fields and 3E1 for 30. The third
    // is spread over references: r leads to a, the list of a to c, and the item of c to b. As b
    // stands before a in the body, the reader can't rely on elements coming in the order they are
    // referred to.
    const QByteArray casos[] = {
        confirmacao("<nuEstorno>7</nuEstorno><arrMedicamentoDTO><item><qtEstornada>30</qtEstornada></item></arrMedicamentoDTO>"),
        confirmacao("<!-- x --> <arrMedicamentoDTO soapenc:arrayType=\"ns1:MedicamentoDTO[1]\" xsi:type=\"soapenc:Array\">"
                    "<m><qtEstornada xsi:type=\"soapenc:double\">3E1</qtEstornada><qtPrescrita xsi:nil=\"true\"/>"
                    "</m></arrMedicamentoDTO><nuEstorno xsi:type=\"soapenc:string\"><![CDATA[7]]></nuEstorno>"
                    "<descMensagemErro xsi:nil=\"true\"/><inSituacaoEstorno xsi:nil=\"false\"></inSituacaoEstorno>"),
        envelope("<ns1:executarEstornoResponse><r href=\"#a\"/></ns1:executarEstornoResponse>"
                 "<m id=\"b\"><qtEstornada>30</qtEstornada></m>"
                 "<m id=\"a\" xsi:type=\"ns1:ConfirmacaoEstornoDTO\"><arrMedicamentoDTO href=\"#c\"/><nuEstorno>7</nuEstorno></m>"
                 "<m id=\"c\" xsi:type=\"ns1:ArrayOfMedicamentoDTO\"><i href=\"#b\"/></m>"),
    };
    // All three must give the very same object; the answer's text is printed on failure, since the
    // rows have no description.
    for (const QByteArray &corpo : casos)
        EXPECT_EQ(soap::leResposta<ConfirmacaoEstornoDTO>(corpo, Namespace, QStringLiteral("executarEstorno")), esperado)
            << corpo.toStdString();
}

} // namespace
