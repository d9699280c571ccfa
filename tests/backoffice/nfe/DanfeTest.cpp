// The DANFE of a stored XMLNFE: what it shows of an authorised note and of
// one without authorisation, its key read back from the bar code (zbarimg)
// as the preview draws it and as the mailed PDF holds it, the items that go
// on to a second page, and what is no note.

#include "backoffice/nfe/Danfe.h"
#include "common/impressora/PrintingError.h"
#include "common/relatorio/Relatorio.h"
#include "tests/backoffice/nfe/FiguraDanfe.h"
#include "tests/backoffice/nfe/XmlNFeTeste.h"
#include "tests/common/relatorio/LeitorCodigoBarras.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The text of the pages, blanks and line breaks made one blank.
QString umaLinhaDanfe(QString texto)
{
    return texto.simplified();
}

// The key as the DANFE prints it, in groups of four with one blank between them. A key of 44
// digits gives 11 groups; `mid` simply takes what is left, so a size that is no multiple of four
// ends in a shorter group.
QString chaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u' ');
}

// One note takes two ways here: through `pdfDanfe` to the bytes of the mailed file, and through
// `relatorioDanfe` to the pages of the preview. The fields read by `leNotaDanfe` are checked
// first, so that a fault of reading shows apart from one of drawing.
TEST(Danfe, TheAuthorisedNoteShowsItsProtocolAndItsKeyReadsBackFromTheBarCode)
{
    const test::NotaXmlTeste nota;
    const QByteArray xml = nota.xml();
    const NotaDanfe lida = leNotaDanfe(xml);
    EXPECT_EQ(lida.chave, nota.chave());
    EXPECT_EQ(lida.nProt, nota.protocolo);
    // Fatal, because the items are indexed right below.
    ASSERT_EQ(lida.itens.size(), 2u);
    EXPECT_EQ(lida.itens[0].CST, QStringLiteral("000"));
    // A `Numeric` is its digits and its count of decimals: 85 with 1 is 8.5.
    EXPECT_EQ(lida.itens[0].vUnCom, fb::Value(fb::Numeric{85, 1})); // "8.5000000000", exact
    EXPECT_EQ(lida.vNF, fb::Value(fb::Numeric{32, 0}));

    // The PDF of the mail, its texts and its bar code.
    test::ScratchDir pasta;
    const QString pdf = pasta.path(QStringLiteral("danfe.pdf"));
    test::writeBytes(pdf, pdfDanfe(xml));
    EXPECT_EQ(test::informacaoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // A text may wrap inside its box, so the line breaks have to go before whole phrases such as
    // the address are looked for.
    const QString texto = umaLinhaDanfe(test::textoDasPaginas(pdf).join(u' '));
    for (const QString &esperado :
         {QStringLiteral("DANFE"), QStringLiteral("DROGARIA SAO JOAO LTDA"), QStringLiteral("12.345.678/0001-95"),
          QStringLiteral("111222333444"), QStringLiteral("Nº 000.000.042"), QStringLiteral("SÉRIE 001"),
          QStringLiteral("FOLHA 1/1"), chaveEmGrupos(nota.chave()), QStringLiteral("VENDA AO CONSUMIDOR"),
          QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), QStringLiteral("135260000012345 - 31/12/2026 10:15:30"),
          QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-09"), QStringLiteral("31/12/2026"),
          QStringLiteral("AV. PAULISTA, 1000, APTO 12"), QStringLiteral("01310-100"), QStringLiteral("09:40:00"),
          QStringLiteral("DIPIRONA 500MG 10 COMP ITEM 1"), QStringLiteral("DIPIRONA 500MG 10 COMP ITEM 2"),
          QStringLiteral("7891000100001"), QStringLiteral("30049099"), QStringLiteral("5102"),
          QStringLiteral("8,50"), QStringLiteral("17,00"), QStringLiteral("34,00"), QStringLiteral("32,00"),
          QStringLiteral("5,76"), QStringLiteral("9 - Sem Transporte"),
          QStringLiteral("Pedido 7781. Entregar na portaria."),
          QStringLiteral("NF-e EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // With `-singlefile` pdftoppm writes the first page alone and adds no page number to the name,
    // so the prefix "pdf" gives exactly "pdf.png", read on the next line.
    test::saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, pasta.path(QStringLiteral("pdf"))});
    // Compared for equality, not containment: one digit more or less in the bars fails.
    EXPECT_EQ(test::codigosDeBarras(pasta.path(QStringLiteral("pdf.png")), QStringLiteral("code128")), nota.chave());

    // The page as the preview draws it, at the resolution of the README's picture.
    const Paginas paginas = relatorioDanfe(lida).prepara();
    ASSERT_EQ(paginas.size(), 1u);
    const QString png = pasta.path(QStringLiteral("danfe.png"));
    // At 150 dpi the bars have fewer pixels than in the 200 dpi picture of the PDF and must still
    // be readable.
    ASSERT_TRUE(test::figuraDaPaginaDanfe(paginas[0], 150).save(png));
    EXPECT_EQ(test::codigosDeBarras(png, QStringLiteral("code128")), nota.chave());
}

TEST(Danfe, ASignedNoteWithoutAuthorisationShowsNoProtocol)
{
    test::NotaXmlTeste nota;
    // The protocol has to go before `xml()` is called, since the XML is made from the fields as
    // they are then. The key stays, as the comparison below shows.
    nota.protocolo.clear();
    const NotaDanfe lida = leNotaDanfe(nota.xml());
    EXPECT_EQ(lida.chave, nota.chave());
    EXPECT_TRUE(lida.nProt.isEmpty());
    const Paginas paginas = relatorioDanfe(lida).prepara();
    ASSERT_EQ(paginas.size(), 1u);
    const QString texto = paginas[0].textos().join(u'\n');
    // The caption of the box is drawn even when there is no protocol to put in it; what must be
    // missing is the number, the one the first test finds on its page.
    EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("135260000012345")));
    EXPECT_TRUE(texto.contains(chaveEmGrupos(nota.chave())));
}

TEST(Danfe, ItemsBeyondTheFirstPageGoOnUnderTheirCaptions)
{
    test::NotaXmlTeste nota;
    // Enough items to overflow one page and few enough to end on the second.
    nota.itens = 60;
    const Paginas paginas = relatorioDanfe(leNotaDanfe(nota.xml())).prepara();
    ASSERT_EQ(paginas.size(), 2u);
    const QString primeira = paginas[0].textos().join(u'\n');
    const QString segunda = paginas[1].textos().join(u'\n');
    EXPECT_TRUE(primeira.contains(QStringLiteral("FOLHA 1/2")));
    // The line break closes the number: without it "ITEM 1" would also be found in "ITEM 10" to
    // "ITEM 19". It comes from the join of the page's texts, so it follows each text but the last
    // of the page.
    EXPECT_TRUE(primeira.contains(QStringLiteral("ITEM 1\n")));
    EXPECT_FALSE(primeira.contains(QStringLiteral("ITEM 60\n")));
    // The captions of the items are drawn again on the page that continues them.
    EXPECT_TRUE(segunda.contains(QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("ITEM 60\n")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Pedido 7781. Entregar na portaria.")));
    // Every item once.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ((primeira + u'\n' + segunda).count(QStringLiteral("ITEM %1\n").arg(i)), 1) << i;
}

TEST(Danfe, WhatHoldsNoNoteIsRefused)
{
    // The first three share a message: no text at all, elements left open, and a document with a
    // DOCTYPE, refused although its elements are closed. The fourth is well formed but is an
    // answer of the service, without a note. The last has a note whose total is written with a
    // comma, where the XML takes a point.
    const struct {
        const char *xml;
        const char *mensagem;
    } casos[] = {
        {"", "O XML da nota fiscal não pôde ser lido!!!"},
        {"<NFe><infNFe>", "O XML da nota fiscal não pôde ser lido!!!"},
        {"<!DOCTYPE x [<!ENTITY e \"x\">]><NFe><infNFe Id=\"NFe1\"/></NFe>",
         "O XML da nota fiscal não pôde ser lido!!!"},
        {"<retConsSitNFe><cStat>217</cStat></retConsSitNFe>", "O XML não contém nenhuma NF-e!!!"},
        {"<NFe><infNFe Id=\"NFe1\"><total><ICMSTot><vNF>1,00</vNF></ICMSTot></total></infNFe></NFe>",
         "O valor \"1,00\" de vNF não é um número!!!"},
    };
    for (const auto &caso : casos) {
        try {
            pdfDanfe(QByteArray(caso.xml));
            // Reached only if nothing was thrown. It does not end the test, so the other cases
            // still run.
            ADD_FAILURE() << caso.xml << ": made";
        } catch (const PrintingError &e) {
            // Only a `PrintingError` is accepted; an exception of another type leaves the loop and
            // fails the test.
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem)) << caso.xml;
        }
    }
}

} // namespace
