// The NF-e document written from a note: its key with the check digit the
// test computes itself, and the fields of layout 4.00, signed and checked
// against the layout's schemas by xmllint and xmlsec1.

#include "backoffice/nfe/AssinaturaXml.h"
#include "backoffice/nfe/GeradorNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "tests/backoffice/nfe/AmbienteNFe.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace gerador_nfe_teste {

// The check digit as the layout defines it, written apart from the code's.
int digitoDoTeste(const QString &chave43)
{
    // Modulus 11 with weights 2 to 9 repeating from the right: index 42 weighs 2, index 35 weighs
    // 9, index 34 weighs 2 again and index 0 weighs 4. A letter counts as its character code less
    // that of '0', so A is 65 - 48 = 17.
    int soma = 0;
    for (int i = 0; i < 43; ++i) {
        const int peso = 2 + (42 - i) % 8;
        soma += (chave43[i].unicode() - '0') * peso;
    }
    // A rest of 2 gives 9 and a rest of 10 gives 1; rests 0 and 1 would give 11 and 10, which do
    // not fit in one digit, so both become 0.
    return soma % 11 < 2 ? 0 : 11 - soma % 11;
}

Money reais(const char *texto)
{
    // The parse result is dereferenced unchecked, so the text has to be a valid amount, with a
    // comma before the cents as in "4,86".
    return *Money::parse(QString::fromLatin1(texto));
}

// The CNPJ is a parameter so that a test can put letters in it while the rest of the issuer stays
// valid.
EmitenteNFe lojaSp(const QString &cnpj = QStringLiteral("12.345.678/0001-95"))
{
    EmitenteNFe e;
    e.cnpj = cnpj;
    e.inscricaoEstadual = QStringLiteral("110.042.490.114");
    e.razaoSocial = QStringLiteral("DROGARIA EXEMPLO LTDA");
    e.fantasia = QStringLiteral("DROGARIA EXEMPLO");
    e.telefone = QStringLiteral("(11) 3333-4444");
    e.cep = QStringLiteral("01001-000");
    e.endereco = QStringLiteral("RUA DIREITA");
    e.numero = QStringLiteral("10");
    e.bairro = QStringLiteral("CENTRO");
    e.codigoMunicipio = 3550308;
    e.cidade = QStringLiteral("SAO PAULO");
    e.uf = QStringLiteral("SP");
    return e;
}

// A note of two items: one with its batch and a discount, one without.
NotaEmissaoNFe notaDeTeste()
{
    // The amounts agree with each other and the assertions rely on it: item a is 30.00 - 3.00 =
    // 27.00, with 18% of that as ICMS, 4.86; item b adds 8.00, which makes the total 35.00. Change
    // one and the others have to follow.
    NotaEmissaoNFe n;
    n.naturezaOperacao = QStringLiteral("VENDA DE MERCADORIA");
    n.serie = QStringLiteral("1");
    n.numero = 42;
    // A fixed code makes the key, and with it the Id that is signed, the same on every run.
    n.codigoNumerico = 12345678;
    n.dataEmissao = QDate(2026, 12, 31);
    n.dataSaida = QDate(2026, 12, 31);
    // The explicit offset of three hours behind UTC makes the expected -03:00 independent of the
    // time zone of the machine running the tests.
    n.momentoNumeracao = QDateTime(QDate(2026, 12, 31), QTime(10, 20, 30), QTimeZone(-3 * 3600));
    n.natureza = QStringLiteral("S");
    n.tipoVenda = QStringLiteral("V");
    n.enquadramento = QStringLiteral("N");
    n.cpfCnpj = QStringLiteral("123.456.789-09");
    n.nome = QStringLiteral("MARIA DA SILVA");
    n.endereco = QStringLiteral("RUA B");
    n.numeroEndereco = QStringLiteral("5");
    n.bairro = QStringLiteral("VILA");
    n.codigoMunicipio = QStringLiteral("3550308");
    n.cidade = QStringLiteral("SAO PAULO");
    n.uf = QStringLiteral("SP");
    n.cep = QStringLiteral("01002-000");
    n.email = QStringLiteral("maria@example.com");
    n.tipoFrete = 9;
    ItemEmissaoNFe a;
    a.item = 1;
    a.codigo = QStringLiteral("7891234567895"); // a valid GTIN
    a.produto = QStringLiteral("DIPIRONA 500MG");
    a.ncm = QStringLiteral("30049099");
    a.cfop = 5102;
    a.unidade = QStringLiteral("UN");
    a.quantidade = *Quantity::parse(u"3");
    // In the XML this price comes out both as vUnCom and as vPMC.
    a.precoCusto = reais("10,00");
    a.subtotal = reais("30,00");
    a.desconto = reais("3,00");
    a.total = reais("27,00");
    a.aliquota = reais("18");
    a.bc = reais("27,00");
    a.icms = reais("4,86");
    a.cst = QStringLiteral("000");
    a.lote = QStringLiteral("L123");
    a.loteFabricacao = QDate(2026, 1, 10);
    a.loteValidade = QDate(2028, 1, 10);
    ItemEmissaoNFe b;
    b.item = 2;
    // The first twelve digits give 7 + 3 * 8 + 9 = 40 and the rest are zeros, so the check digit
    // would have to be 0 and not 2.
    b.codigo = QStringLiteral("7890000000002"); // check digit wrong: no GTIN
    b.produto = QStringLiteral("ALCOOL GEL");
    b.ncm = QStringLiteral("22071090");
    b.cfop = 5102;
    b.unidade = QStringLiteral("UN");
    b.quantidade = *Quantity::parse(u"1");
    b.precoCusto = reais("8,00");
    b.subtotal = reais("8,00");
    b.total = reais("8,00");
    b.cst = QStringLiteral("040");
    n.itens = {a, b};
    n.baseCalculoIcms = reais("27,00");
    n.valorIcms = reais("4,86");
    n.totalGeral = reais("35,00");
    return n;
}

class GeradorNFeTest : public test::SuiteAmbienteNFe<>
{
protected:
    QByteArray assinada(const DocumentoNFe &documento)
    {
        // The signature refers to the element by its Id, which is the prefix NFe followed by the
        // key; any other text here would point at nothing in the document.
        return assinaXml(documento.xml, QStringLiteral("NFe") + documento.chave, *ambiente().certificado);
    }

    const ValidacaoNFe validacao{test::pastaEsquemasNFe()};
};

// Returns the text of the first element of that name anywhere in the XML, with entities such as
// &amp; left as written. An element with attributes or children does not match, and a missing one
// gives an empty string just like an empty one. Names that occur in both item and total, such as
// vProd, are therefore checked by searching for a longer piece of text.
QString campo(const QByteArray &xml, const QString &nome)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(nome));
    return re.match(QString::fromUtf8(xml)).captured(1);
}

TEST(ChaveNFe, CamposEDigitoVerificador)
{
    const struct
    {
        const char *uf;
        const char *cnpj;
        int serie;
        qint64 numero;
        int codigo;
        const char *inicio; // cUF, AAMM, CNPJ, mod, serie, nNF, tpEmis, cNF
    } casos[] = {
        {"SP", "12.345.678/0001-95", 1, 42, 12345678, "352612123456780001955500100000004211234567"},
        {"SP", "11.222.333/0001-81", 0, 999999999, 0, "352612112223330001815500099999999910000000"},
        {"RJ", "12.345.678/0001-95", 12, 7, 99999998, "332612123456780001955501200000000719999999"},
        {"SP", "12.ABC.345/01DE-35", 1, 43, 5, "35261212ABC34501DE355500100000004310000000"},
        // Letters at the key's positions 7 to 18, the CNPJ's first twelve.
        {"SP", "AB.CDE.FGH/IJKL-80", 1, 44, 5, "352612ABCDEFGHIJKL805500100000004410000000"},
    };
    // Short values are filled with zeros on the left: series 1 is written 001, number 42 is
    // 000000042 and code 5 is 00000005. The first row reads 35, 2612, 12345678000195, 55, 001,
    // 000000042, 1 and then the code's digits.
    for (const auto &c : casos) {
        const int cUF = codigoUF(QString::fromLatin1(c.uf));
        const QString chave = chaveNFe(cUF, QDate(2026, 12, 31), QString::fromLatin1(c.cnpj), c.serie, c.numero, c.codigo);
        // An assertion, because the slices below make sense just for a key of full length.
        ASSERT_EQ(chave.size(), 44) << c.cnpj;
        EXPECT_EQ(chave.left(43).left(42), QString::fromLatin1(c.inicio).left(42)) << c.cnpj;
        EXPECT_EQ(chave.left(43), QString::fromLatin1(c.inicio) + chave.mid(42, 1)) << c.cnpj;
        EXPECT_EQ(chave.right(1).toInt(), digitoDoTeste(chave.left(43))) << chave.toStdString();
    }
    EXPECT_EQ(codigoUF(QStringLiteral("SP")), 35);
    // A rest of 0 or 1 gives 0.
    for (int numero = 1; numero < 40; ++numero) {
        // The last digit of the number has weight 3, so consecutive numbers move the sum by 3 and
        // these 39 keys pass through all eleven rests, the two special ones included. The CNPJ is
        // given without punctuation here and must work as the punctuated ones do.
        const QString chave = chaveNFe(35, QDate(2026, 12, 31), QStringLiteral("12345678000195"), 1, numero, 1);
        EXPECT_EQ(chave.right(1).toInt(), digitoDoTeste(chave.left(43))) << chave.toStdString();
    }
}

TEST_F(GeradorNFeTest, NotaComDescontoLoteESemGtinValidaAssinada)
{
    const DocumentoNFe documento = geraNFe(lojaSp(), notaDeTeste());
    // Signing comes before validation because the NF-e schema requires the Signature element; the
    // bare document would fail for lacking it.
    const QByteArray xml = assinada(documento);
    EXPECT_EQ(test::falhaXmllint(xml, ValidacaoNFe::EsquemaNFe), "");
    // The program's own validator has to agree with xmllint on the same bytes.
    EXPECT_TRUE(validacao.erros(xml, ValidacaoNFe::EsquemaNFe).isEmpty())
        << validacao.erros(xml, ValidacaoNFe::EsquemaNFe).join('\n').toStdString();
    EXPECT_EQ(test::falhaXmlsec(xml, QStringLiteral("infNFe"), ambiente().ca.certificado), "");

    const QString texto = QString::fromUtf8(xml);
    EXPECT_TRUE(texto.contains(QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe") + documento.chave + QLatin1Char('"')));
    EXPECT_EQ(campo(xml, QStringLiteral("dhEmi")), QStringLiteral("2026-12-31T10:20:30-03:00"));
    // The note's dates hold no time of day, so the 10:20:30 and the offset in both fields can come
    // just from momentoNumeracao.
    EXPECT_EQ(campo(xml, QStringLiteral("dhSaiEnt")), QStringLiteral("2026-12-31T10:20:30-03:00"));
    EXPECT_EQ(campo(xml, QStringLiteral("cUF")), QStringLiteral("35"));
    // Issuer and recipient are both in SP, which makes this an operation within the state.
    EXPECT_EQ(campo(xml, QStringLiteral("idDest")), QStringLiteral("1"));
    EXPECT_EQ(campo(xml, QStringLiteral("indFinal")), QStringLiteral("1"));
    // Item vProd gross beside vDesc; the total's vProd their sum; vNF the note's.
    EXPECT_TRUE(texto.contains(QStringLiteral("<vUnCom>10.0000</vUnCom><vProd>30.00</vProd>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<vDesc>3.00</vDesc>")));
    // Gross 30.00 + 8.00 = 38.00, less the discount of 3.00, gives the 35.00 expected in vNF.
    EXPECT_TRUE(texto.contains(QStringLiteral("<vProd>38.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>3.00</vDesc>")));
    EXPECT_EQ(campo(xml, QStringLiteral("vNF")), QStringLiteral("35.00"));
    EXPECT_TRUE(texto.contains(QStringLiteral("<indPag>0</indPag><tPag>99</tPag><xPag>Nao informado</xPag><vPag>35.00</vPag>")));
    // One rastro with qLote = the quantity, on the item with a batch alone;
    // vPMC in med; cEAN the GTIN or "SEM GTIN".
    EXPECT_EQ(texto.count(QStringLiteral("<rastro>")), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("<rastro><nLote>L123</nLote><qLote>3.000</qLote><dFab>2026-01-10</dFab>"
                                              "<dVal>2028-01-10</dVal></rastro><med>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<vPMC>10.00</vPMC>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<cEAN>7891234567895</cEAN>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<cProd>7890000000002</cProd><cEAN>SEM GTIN</cEAN>")));
    EXPECT_EQ(campo(xml, QStringLiteral("modFrete")), QStringLiteral("9"));
    // The note has no additional information, and the whole group is left out instead of being
    // written empty.
    EXPECT_FALSE(texto.contains(QStringLiteral("<infAdic>")));
}

TEST_F(GeradorNFeTest, FreteInformacoesNaturezaEIcmsDoSimples)
{
    // TIPOFRETE 0, 1, 2, 9 as modFrete 2, 0, 1, 9; none as 9.
    const std::pair<std::optional<int>, const char *> fretes[] = {{0, "2"}, {1, "0"}, {2, "1"}, {9, "9"}, {{}, "9"}};
    for (const auto &[tipo, modFrete] : fretes) {
        NotaEmissaoNFe nota = notaDeTeste();
        nota.tipoFrete = tipo;
        // The field is read from the unsigned XML, since nothing is validated here.
        EXPECT_EQ(campo(geraNFe(lojaSp(), nota).xml, QStringLiteral("modFrete")), QString::fromLatin1(modFrete));
    }

    NotaEmissaoNFe nota = notaDeTeste();
    // A nature of operation made of blanks counts as none and gets the default text checked below.
    nota.naturezaOperacao = QStringLiteral("   ");
    // Line break and ampersand are both here on purpose: the break has to come out as one space,
    // and the & escaped, which campo returns undecoded.
    nota.informacoesAdicionais = QStringLiteral("Entregar no balcão.\r\nPedido 77 & 78");
    // This value puts the issuer under the Simples, seen below as CRT 1, so the item's CST is
    // translated to a CSOSN instead of being written itself.
    nota.enquadramento = QStringLiteral("S");
    nota.itens[0].cst = QStringLiteral("030");
    nota.cpfCnpj = QStringLiteral("12.345.678/0001-95");
    nota.inscricaoEstadual = QStringLiteral("110.042.490.114");
    const DocumentoNFe empresa = geraNFe(lojaSp(), nota);
    const QByteArray xml = assinada(empresa);
    EXPECT_TRUE(validacao.erros(xml, ValidacaoNFe::EsquemaNFe).isEmpty())
        << validacao.erros(xml, ValidacaoNFe::EsquemaNFe).join('\n').toStdString();
    EXPECT_EQ(campo(xml, QStringLiteral("natOp")), QStringLiteral("VENDA AO CONSUMIDOR"));
    EXPECT_EQ(campo(xml, QStringLiteral("infCpl")), QStringLiteral("Entregar no balcão. Pedido 77 &amp; 78"));
    EXPECT_TRUE(xml.contains("<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN>"));
    EXPECT_EQ(campo(xml, QStringLiteral("CRT")), QStringLiteral("1"));
    // Follows from the state registration given to the company above.
    EXPECT_EQ(campo(xml, QStringLiteral("indIEDest")), QStringLiteral("1"));

    // Just the document number changes from CNPJ to CPF, and that alone turns CST 030 from 201
    // into 202.
    nota.cpfCnpj = QStringLiteral("123.456.789-09");
    const QByteArray pessoa = assinada(geraNFe(lojaSp(), nota));
    EXPECT_TRUE(pessoa.contains("<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN>"));
    EXPECT_TRUE(validacao.erros(pessoa, ValidacaoNFe::EsquemaNFe).isEmpty())
        << validacao.erros(pessoa, ValidacaoNFe::EsquemaNFe).join('\n').toStdString();
}

TEST(CodigoTributacaoNFe, RegimeNormalESimplesPorDestinatario)
{
    // With CRT 3 the result is the last two digits of the CST, except 010, which gives 41. With
    // CRT 1 or 2 it is a CSOSN that can depend on the recipient: 000 gives 102 for a CPF and 101
    // otherwise, while 070 gives 202 or 900.
    const struct
    {
        int crt;
        const char *cst;
        bool cpf;
        const char *codigo;
    } casos[] = {
        {3, "000", false, "00"}, {3, "020", true, "20"},  {3, "060", false, "60"},  {3, "040", false, "40"},
        {3, "010", false, "41"}, {1, "060", true, "102"}, {2, "040", false, "300"}, {1, "050", true, "300"},
        {1, "041", false, "400"}, {1, "010", true, "202"}, {1, "030", true, "202"}, {1, "070", true, "202"},
        {1, "000", true, "102"}, {1, "010", false, "900"}, {1, "070", false, "900"}, {1, "030", false, "201"},
        {2, "000", false, "101"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(codigoTributacaoNFe(c.crt, QString::fromLatin1(c.cst), c.cpf), QString::fromLatin1(c.codigo))
            << c.crt << ' ' << c.cst << ' ' << c.cpf;
}

TEST_F(GeradorNFeTest, CnpjAlfanumericoDaLojaOuDoDestinatarioNaoValida)
{
    const QString letras = QStringLiteral("12.ABC.345/01DE-35");
    const DocumentoNFe loja = geraNFe(lojaSp(letras), notaDeTeste());
    // Skips two digits of state and four of year and month. The key itself takes the letters, so
    // the refusal below comes from the schema and not from the generator.
    EXPECT_EQ(loja.chave.mid(6, 14), QStringLiteral("12ABC34501DE35"));
    EXPECT_FALSE(validacao.erros(assinada(loja), ValidacaoNFe::EsquemaNFe).isEmpty());
    NotaEmissaoNFe nota = notaDeTeste();
    nota.cpfCnpj = letras;
    const QStringList erros = validacao.erros(assinada(geraNFe(lojaSp(), nota)), ValidacaoNFe::EsquemaNFe);
    ASSERT_FALSE(erros.isEmpty());
    // The message has to quote the recipient's number, which shows that the document failed
    // because of it and not for some other reason. Should the schemas in use come to accept
    // letters, this test has to change with them.
    EXPECT_TRUE(erros.join(' ').contains(QStringLiteral("12ABC34501DE35"))) << erros.join('\n').toStdString();
}

} // namespace gerador_nfe_teste
