/*
 * Builds the unsigned XML of one NF-e in layout 4.00, and its access key, from an issuer and a
 * note already held in memory. geraNFe works out the key first, because the Id attribute, cNF and
 * cDV are all pieces of it, then writes the document in one forward pass through EscritorNFe, so
 * the order of the calls is the order of the elements the schema demands. The small functions
 * before it turn amounts, dates and codes into the layout's forms. The note must arrive with its
 * number, numeric code and numbering time filled in, since nothing here assigns them.
 */
#include "backoffice/nfe/GeradorNFe.h"

#include "backoffice/nfe/ServicosNFe.h"
#include "common/texto/TextLayout.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <map>

namespace dolvero::retaguarda {

namespace {

// What the layout asks for in homologation as the recipient's name.
const QString NomeHomologacaoNFe = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

// Amounts are formatted with a decimal comma, while the XML takes a dot: 12,50 goes out as 12.50.
// Rates and unit prices ask for 4 decimals instead of the usual 2.
QString valorNFe(Money valor, int decimais = 2)
{
    return valor.format(decimais).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Quantities keep all the decimals of their type, so nothing is rounded on the way to the XML.
QString quantidadeNFe(Quantity quantidade)
{
    return quantidade.format(Quantity::Decimals).replace(QLatin1Char(','), QLatin1Char('.'));
}

// A text of the layout: no line breaks, no blanks at its ends nor two in a
// row.
QString textoNFe(const QString &texto)
{
    return texto.simplified();
}

// Drops everything but the digits: "12345-678" gives "12345678". A text without digits, such as
// "ISENTO", gives an empty string, which the callers use to leave an element out.
QString digitosNFe(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// The date and time with the numbering time's offset: "2026-12-31T10:20:30-03:00".
QString dataHoraNFe(const QDate &data, const QDateTime &momento)
{
    // The offset is taken on the given date, not at the numbering itself, so a date on the other
    // side of a daylight saving change gets the offset of its own day.
    const QDateTime emData(data, momento.time(), momento.timeZone());
    const int segundos = emData.offsetFromUtc();
    // The sign is written apart, so hours and minutes come from the absolute value: -10800 seconds
    // are 180 minutes, hence "-03:00".
    const int minutos = std::abs(segundos) / 60;
    return emData.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (segundos < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// A GTIN whose check digit holds (8, 12, 13 or 14 digits).
bool gtinValidoNFe(const QString &codigo)
{
    static const QRegularExpression Digitos(QStringLiteral("^(\\d{8}|\\d{12}|\\d{13}|\\d{14})$"));
    if (!Digitos.match(codigo).hasMatch())
        return false;
    int soma = 0;
    // Weights 3 and 1 alternate from the digit beside the check digit leftwards, which makes the
    // one loop serve all four lengths. For "12345670" the sum is 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3
    // = 60.
    for (int i = int(codigo.size()) - 2, peso = 3; i >= 0; --i, peso = 4 - peso)
        soma += codigo[i].digitValue() * peso;
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten: 60 gives (10 - 0) %
    // 10 = 0, the last digit of "12345670".
    return (10 - soma % 10) % 10 == codigo.back().digitValue();
}

// The tax regime code of the issuer. Any letter but "S" and "R", and an empty text too, counts as
// the normal regime, 3. The result decides whether the items carry a CST or a CSOSN, so it must be
// the same value for the CRT element and for every item.
int crtNFe(const QString &enquadramento)
{
    if (enquadramento == QLatin1String("S"))
        return 1;
    if (enquadramento == QLatin1String("R"))
        return 2;
    return 3;
}

// A thin layer over QXmlStreamWriter that keeps geraNFe readable. It writes straight into the
// caller's byte array, which must outlive it, and the writer escapes characters such as & and <.
// Each abre needs its own fecha, and atributo is valid only right after abre, before any content.
class EscritorNFe
{
public:
    explicit EscritorNFe(QByteArray &saida) : xml_(&saida) { xml_.setAutoFormatting(false); }

    void abre(const QString &nome) { xml_.writeStartElement(nome); }
    void fecha() { xml_.writeEndElement(); }
    void atributo(const QString &nome, const QString &valor) { xml_.writeAttribute(nome, valor); }
    void texto(const QString &nome, const QString &valor) { xml_.writeTextElement(nome, valor); }
    // Only when the value is not empty.
    void opcional(const QString &nome, const QString &valor)
    {
        // The schema refuses many elements when they are present but empty, so an optional one
        // must be absent instead.
        if (!valor.isEmpty())
            texto(nome, valor);
    }
    QXmlStreamWriter &xml() { return xml_; }

private:
    QXmlStreamWriter xml_;
};

// Writes the ICMS group of one item. The name of the inner element depends on the tax code, and
// each group admits only its own fields in a fixed order, so the lambdas hold the runs of fields
// that the groups share.
void escreveIcmsNFe(EscritorNFe &e, const ItemEmissaoNFe &item, int crt, bool destinatarioCpf)
{
    const QString codigo = codigoTributacaoNFe(crt, item.cst, destinatarioCpf);
    e.abre(QStringLiteral("ICMS"));
    const auto origem = [&] { e.texto(QStringLiteral("orig"), QStringLiteral("0")); };
    // The issuer's own ICMS. The reduction percentage belongs between modBC and vBC, which is why
    // it is a flag here and not a separate call.
    const auto proprio = [&](bool reducao) {
        e.texto(QStringLiteral("modBC"), QStringLiteral("2"));
        if (reducao)
            e.texto(QStringLiteral("pRedBC"), valorNFe(item.reducao, 4));
        e.texto(QStringLiteral("vBC"), valorNFe(item.bc));
        e.texto(QStringLiteral("pICMS"), valorNFe(item.aliquota, 4));
        e.texto(QStringLiteral("vICMS"), valorNFe(item.icms));
    };
    // The substitution the note does not keep: its values zero.
    const auto substituicao = [&] {
        e.texto(QStringLiteral("modBCST"), QStringLiteral("0"));
        e.texto(QStringLiteral("vBCST"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("pICMSST"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("vICMSST"), QStringLiteral("0.00"));
    };
    if (crt == 3) {
        // Codes 40 and 41 share the group ICMS40 and differ only in the CST inside it; the other
        // codes name their own group, as "20" gives ICMS20.
        const QString grupo = codigo == QLatin1String("41") ? QStringLiteral("ICMS40") : QStringLiteral("ICMS") + codigo;
        e.abre(grupo);
        origem();
        e.texto(QStringLiteral("CST"), codigo);
        // Only 00 and 20 carry a base and a tax. The groups for 60, 40 and 41 end after the CST.
        if (codigo == QLatin1String("00"))
            proprio(false);
        else if (codigo == QLatin1String("20"))
            proprio(true);
        e.fecha();
    } else {
        // Several codes share a group: 102, 300 and 400 all go in ICMSSN102.
        static const std::map<QString, QString> Grupos{
            {QStringLiteral("101"), QStringLiteral("ICMSSN101")}, {QStringLiteral("102"), QStringLiteral("ICMSSN102")},
            {QStringLiteral("300"), QStringLiteral("ICMSSN102")}, {QStringLiteral("400"), QStringLiteral("ICMSSN102")},
            {QStringLiteral("201"), QStringLiteral("ICMSSN201")}, {QStringLiteral("202"), QStringLiteral("ICMSSN202")},
            {QStringLiteral("900"), QStringLiteral("ICMSSN900")}};
        // at() throws for a code outside the map, so each CSOSN that codigoTributacaoNFe can
        // return needs an entry here. A new code there must be added in both places.
        e.abre(Grupos.at(codigo));
        origem();
        e.texto(QStringLiteral("CSOSN"), codigo);
        // The codes that grant a credit, 101 and 201, must state its rate and value, written as
        // zero. 102, 300, 400 and 900 end after the CSOSN.
        if (codigo == QLatin1String("101")) {
            e.texto(QStringLiteral("pCredSN"), QStringLiteral("0.00"));
            e.texto(QStringLiteral("vCredICMSSN"), QStringLiteral("0.00"));
        } else if (codigo == QLatin1String("201") || codigo == QLatin1String("202")) {
            substituicao();
            if (codigo == QLatin1String("201")) {
                e.texto(QStringLiteral("pCredSN"), QStringLiteral("0.00"));
                e.texto(QStringLiteral("vCredICMSSN"), QStringLiteral("0.00"));
            }
        }
        e.fecha();
    }
    e.fecha();
}

} // namespace

// The two-digit IBGE code of a state, with blanks and case ignored: " sp " gives 35. An unknown
// abbreviation, "EX" included, gives 0 and not an error.
int codigoUF(const QString &uf)
{
    static const std::map<QString, int> Codigos{
        {QStringLiteral("RO"), 11}, {QStringLiteral("AC"), 12}, {QStringLiteral("AM"), 13}, {QStringLiteral("RR"), 14},
        {QStringLiteral("PA"), 15}, {QStringLiteral("AP"), 16}, {QStringLiteral("TO"), 17}, {QStringLiteral("MA"), 21},
        {QStringLiteral("PI"), 22}, {QStringLiteral("CE"), 23}, {QStringLiteral("RN"), 24}, {QStringLiteral("PB"), 25},
        {QStringLiteral("PE"), 26}, {QStringLiteral("AL"), 27}, {QStringLiteral("SE"), 28}, {QStringLiteral("BA"), 29},
        {QStringLiteral("MG"), 31}, {QStringLiteral("ES"), 32}, {QStringLiteral("RJ"), 33}, {QStringLiteral("SP"), 35},
        {QStringLiteral("PR"), 41}, {QStringLiteral("SC"), 42}, {QStringLiteral("RS"), 43}, {QStringLiteral("MS"), 50},
        {QStringLiteral("MT"), 51}, {QStringLiteral("GO"), 52}, {QStringLiteral("DF"), 53}};
    const auto achado = Codigos.find(uf.trimmed().toUpper());
    return achado == Codigos.end() ? 0 : achado->second;
}

// Modulo 11 check digit of the key's first 43 characters. The weights run from 2 to 9 and start
// again at 2, counted from the right. With the short text "123" the sum is 3*2 + 2*3 + 1*4 = 16,
// the remainder 5 and the digit 6.
int digitoChaveNFe(const QString &chave43)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(chave43.size()) - 1; i >= 0; --i) {
        // Subtracting 48 from the character code gives a digit its own value and also gives
        // letters one, "A" counting as 17, as the rule for alphanumeric CNPJs has it. digitValue()
        // would give -1 for a letter.
        soma += (chave43[i].unicode() - 48) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0.
    return resto < 2 ? 0 : 11 - resto;
}

// The key and the CNPJ and CPF elements all take the document from here, so that they agree
// character by character.
QString documentoNFe(const QString &cpfCnpj)
{
    return text::ExtraiDocumento(cpfCnpj);
}

// The access key: state, year and month, CNPJ, model 55, series, number, emission type 1, numeric
// code and check digit, in widths 2, 4, 14, 2, 3, 9, 1, 8 and 1, 44 in all. State 35, December
// 2026, series 1 and number 123 give "35", "2612", the CNPJ, "55", "001", "000000123", "1" and so
// on.
QString chaveNFe(int cUF, const QDate &emissao, const QString &cnpj, int serie, qint64 numero, int codigoNumerico)
{
    // The widths pad with zeros but do not cut, so the series must stay within 3 digits, the
    // number within 9 and the numeric code within 8; a longer one would shift everything after it.
    // Only the CNPJ is cut, to its last 14 characters.
    const QString sem = QStringLiteral("%1%2%3%4%5%6%7%8")
                            .arg(cUF, 2, 10, QLatin1Char('0'))
                            .arg(emissao.toString(QStringLiteral("yyMM")))
                            .arg(documentoNFe(cnpj).right(14), 14, QLatin1Char('0'))
                            .arg(QStringLiteral("55"))
                            .arg(serie, 3, 10, QLatin1Char('0'))
                            .arg(numero, 9, 10, QLatin1Char('0'))
                            .arg(QStringLiteral("1"))
                            .arg(codigoNumerico, 8, 10, QLatin1Char('0'));
    return sem + QString::number(digitoChaveNFe(sem));
}

// Turns the stored three-digit code into what the issuer's regime writes: a two-digit CST for
// regime 3, a three-digit CSOSN for the others. Each value returned must have a group in
// escreveIcmsNFe.
QString codigoTributacaoNFe(int crt, const QString &cst, bool destinatarioCpf)
{
    const QString c = cst.trimmed();
    if (crt == 3) {
        if (c == QLatin1String("000"))
            return QStringLiteral("00");
        if (c == QLatin1String("020"))
            return QStringLiteral("20");
        if (c == QLatin1String("060"))
            return QStringLiteral("60");
        if (c == QLatin1String("040"))
            return QStringLiteral("40");
        // Every code not named above ends here, 041 and 050 among them.
        return QStringLiteral("41");
    }
    // 060, 040, 050 and 041 are settled before the recipient is looked at, since their answer is
    // the same for a person and for a company.
    if (c == QLatin1String("060"))
        return QStringLiteral("102");
    if (c == QLatin1String("040") || c == QLatin1String("050"))
        return QStringLiteral("300");
    if (c == QLatin1String("041"))
        return QStringLiteral("400");
    // A person cannot use an ICMS credit, so a CPF gets the codes without credit, 102 and 202,
    // where a company may get 101 and 201. Stored code 000 gives 102 for a CPF and 101 for a CNPJ;
    // 030 gives 202 and 201.
    if (destinatarioCpf)
        return c == QLatin1String("010") || c == QLatin1String("030") || c == QLatin1String("070") ? QStringLiteral("202")
                                                                                                   : QStringLiteral("102");
    if (c == QLatin1String("010") || c == QLatin1String("070"))
        return QStringLiteral("900");
    if (c == QLatin1String("030"))
        return QStringLiteral("201");
    return QStringLiteral("101");
}

// Writes the whole document and returns it with its key. Unreadable series, state or municipality
// codes become 0 here instead of raising an error, so it is the validation against the schemas
// that has to judge the result.
DocumentoNFe geraNFe(const EmitenteNFe &emitente, const NotaEmissaoNFe &nota)
{
    const int cUF = codigoUF(emitente.uf);
    bool serieNumerica = false;
    const int serie = nota.serie.trimmed().toInt(&serieNumerica);
    // A series that is not a number counts as 0, both here and in the serie element below; the two
    // must agree, because the key repeats the series.
    const QString chave = chaveNFe(cUF, nota.dataEmissao, emitente.cnpj, serieNumerica ? serie : 0, nota.numero,
                                   nota.codigoNumerico);
    const QString documentoDestinatario = documentoNFe(nota.cpfCnpj);
    // Eleven characters mean a CPF, and any other length is treated as a CNPJ. This one test also
    // decides indFinal, the recipient's state registration and the tax codes of the items.
    const bool destinatarioCpf = documentoDestinatario.size() == 11;
    const int crt = crtNFe(nota.enquadramento);

    DocumentoNFe documento;
    documento.chave = chave;
    EscritorNFe e(documento.xml);
    // No XML declaration comes before the root, so the result can be placed as it is inside
    // another element, such as a batch.
    e.abre(QStringLiteral("NFe"));
    // Must come while the NFe start tag is still open: the namespace then belongs to the root and
    // holds for all its descendants.
    e.xml().writeDefaultNamespace(QString::fromLatin1(NamespaceNFe));
    e.abre(QStringLiteral("infNFe"));
    e.atributo(QStringLiteral("versao"), QStringLiteral("4.00"));
    // The signature refers to infNFe by this Id, which is the key after the letters "NFe".
    e.atributo(QStringLiteral("Id"), QStringLiteral("NFe") + chave);

    e.abre(QStringLiteral("ide"));
    e.texto(QStringLiteral("cUF"), QString::number(cUF));
    // The numeric code is read back from the key, where 35 characters come before it (2 + 4 + 14 +
    // 2 + 3 + 9 + 1), and so keeps its leading zeros.
    e.texto(QStringLiteral("cNF"), chave.mid(35, 8));
    e.texto(QStringLiteral("natOp"), textoNFe(nota.naturezaOperacao).isEmpty() ? QStringLiteral("VENDA AO CONSUMIDOR")
                                                                               : textoNFe(nota.naturezaOperacao));
    e.texto(QStringLiteral("mod"), QStringLiteral("55"));
    e.texto(QStringLiteral("serie"), QString::number(serieNumerica ? serie : 0));
    e.texto(QStringLiteral("nNF"), QString::number(nota.numero));
    e.texto(QStringLiteral("dhEmi"), dataHoraNFe(nota.dataEmissao, nota.momentoNumeracao));
    // The departure date is optional; when present it takes the same time of day as the emission.
    if (nota.dataSaida.isValid())
        e.texto(QStringLiteral("dhSaiEnt"), dataHoraNFe(nota.dataSaida, nota.momentoNumeracao));
    e.texto(QStringLiteral("tpNF"), nota.natureza == QLatin1String("E") ? QStringLiteral("0") : QStringLiteral("1"));
    const QString ufDestino = nota.uf.trimmed().toUpper();
    // "EX", a recipient abroad, is tested first; then 1 is for the issuer's own state and 2 for
    // another one. Both abbreviations are trimmed and in capitals before they are compared.
    e.texto(QStringLiteral("idDest"), ufDestino == QLatin1String("EX")                ? QStringLiteral("3")
                                      : ufDestino == emitente.uf.trimmed().toUpper() ? QStringLiteral("1")
                                                                                      : QStringLiteral("2"));
    e.texto(QStringLiteral("cMunFG"), QString::number(emitente.codigoMunicipio));
    e.texto(QStringLiteral("tpImp"), QStringLiteral("1"));
    e.texto(QStringLiteral("tpEmis"), QStringLiteral("1"));
    e.texto(QStringLiteral("cDV"), chave.right(1));
    e.texto(QStringLiteral("tpAmb"), QStringLiteral("2"));
    // "C" is a complementary note and "A" an adjustment; anything else goes as a normal one.
    e.texto(QStringLiteral("finNFe"), nota.finalidade == QLatin1String("C")   ? QStringLiteral("2")
                                      : nota.finalidade == QLatin1String("A") ? QStringLiteral("3")
                                                                              : QStringLiteral("1"));
    e.texto(QStringLiteral("indFinal"), destinatarioCpf ? QStringLiteral("1") : QStringLiteral("0"));
    e.texto(QStringLiteral("indPres"), QStringLiteral("9"));
    e.texto(QStringLiteral("procEmi"), QStringLiteral("0"));
    e.texto(QStringLiteral("verProc"), QStringLiteral("Ortiven 1.0"));
    e.fecha();

    e.abre(QStringLiteral("emit"));
    e.texto(QStringLiteral("CNPJ"), documentoNFe(emitente.cnpj));
    e.texto(QStringLiteral("xNome"), textoNFe(emitente.razaoSocial));
    e.opcional(QStringLiteral("xFant"), textoNFe(emitente.fantasia));
    e.abre(QStringLiteral("enderEmit"));
    e.texto(QStringLiteral("xLgr"), textoNFe(emitente.endereco));
    e.texto(QStringLiteral("nro"), textoNFe(emitente.numero).isEmpty() ? QStringLiteral("S/N") : textoNFe(emitente.numero));
    e.opcional(QStringLiteral("xCpl"), textoNFe(emitente.complemento));
    e.texto(QStringLiteral("xBairro"), textoNFe(emitente.bairro));
    e.texto(QStringLiteral("cMun"), QString::number(emitente.codigoMunicipio));
    e.texto(QStringLiteral("xMun"), textoNFe(emitente.cidade));
    e.texto(QStringLiteral("UF"), emitente.uf.trimmed().toUpper());
    // Leading zeros lost in storage are put back: "1234567" becomes "01234567". The test for empty
    // comes first because padding an empty text would give "00000000" and the element would be
    // written.
    e.opcional(QStringLiteral("CEP"), digitosNFe(emitente.cep).isEmpty() ? QString()
                                                                        : digitosNFe(emitente.cep).rightJustified(8, u'0'));
    e.texto(QStringLiteral("cPais"), QStringLiteral("1058"));
    e.texto(QStringLiteral("xPais"), QStringLiteral("BRASIL"));
    e.opcional(QStringLiteral("fone"), digitosNFe(emitente.telefone));
    e.fecha();
    e.texto(QStringLiteral("IE"), digitosNFe(emitente.inscricaoEstadual));
    e.texto(QStringLiteral("CRT"), QString::number(crt));
    e.fecha();

    e.abre(QStringLiteral("dest"));
    e.texto(destinatarioCpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), documentoDestinatario);
    // tpAmb goes out as 2, homologation, and there the fixed text takes the place of the
    // recipient's name.
    e.texto(QStringLiteral("xNome"), NomeHomologacaoNFe);
    e.abre(QStringLiteral("enderDest"));
    e.texto(QStringLiteral("xLgr"), textoNFe(nota.endereco));
    e.texto(QStringLiteral("nro"), textoNFe(nota.numeroEndereco).isEmpty() ? QStringLiteral("S/N")
                                                                           : textoNFe(nota.numeroEndereco));
    e.opcional(QStringLiteral("xCpl"), textoNFe(nota.complemento));
    e.texto(QStringLiteral("xBairro"), textoNFe(nota.bairro));
    bool municipioNumerico = false;
    // The recipient's municipality is kept as text, unlike the issuer's, and gives 0 when it is
    // not a number.
    const qint64 municipio = nota.codigoMunicipio.trimmed().toLongLong(&municipioNumerico);
    e.texto(QStringLiteral("cMun"), QString::number(municipioNumerico ? municipio : 0));
    e.texto(QStringLiteral("xMun"), textoNFe(nota.cidade));
    e.texto(QStringLiteral("UF"), ufDestino);
    e.opcional(QStringLiteral("CEP"), digitosNFe(nota.cep).isEmpty() ? QString()
                                                                    : digitosNFe(nota.cep).rightJustified(8, u'0'));
    e.texto(QStringLiteral("cPais"), QStringLiteral("1058"));
    e.texto(QStringLiteral("xPais"), QStringLiteral("BRASIL"));
    e.opcional(QStringLiteral("fone"), digitosNFe(nota.telefone));
    e.fecha();
    const QString ieDestinatario = digitosNFe(nota.inscricaoEstadual);
    // 1 declares an ICMS taxpayer and requires the IE element; 9 declares a non-taxpayer. The
    // condition must stay the same as that of the IE below. A company whose registration reads
    // "ISENTO" has no digits left and goes as 9, without IE.
    e.texto(QStringLiteral("indIEDest"), !destinatarioCpf && !ieDestinatario.isEmpty() ? QStringLiteral("1")
                                                                                       : QStringLiteral("9"));
    if (!destinatarioCpf && !ieDestinatario.isEmpty())
        e.texto(QStringLiteral("IE"), ieDestinatario);
    e.opcional(QStringLiteral("email"), nota.email.trimmed());
    e.fecha();

    // vProd and vDesc of the totals are summed from the items as they are written, so they match
    // the lines above them. The other totals come from the note's own fields.
    Money totalProdutos;
    Money totalDescontos;
    for (const ItemEmissaoNFe &item : nota.itens) {
        totalProdutos += item.subtotal;
        totalDescontos += item.desconto;
        e.abre(QStringLiteral("det"));
        e.atributo(QStringLiteral("nItem"), QString::number(item.item));
        e.abre(QStringLiteral("prod"));
        const QString codigo = textoNFe(item.codigo);
        // The product's code doubles as its barcode when the check digit holds; otherwise the
        // layout wants the literal "SEM GTIN". The same value serves cEAN and cEANTrib.
        const QString gtin = gtinValidoNFe(codigo) ? codigo : QStringLiteral("SEM GTIN");
        e.texto(QStringLiteral("cProd"), codigo);
        e.texto(QStringLiteral("cEAN"), gtin);
        e.texto(QStringLiteral("xProd"), textoNFe(item.produto));
        e.texto(QStringLiteral("NCM"), digitosNFe(item.ncm));
        e.texto(QStringLiteral("CFOP"), QString::number(item.cfop));
        e.texto(QStringLiteral("uCom"), textoNFe(item.unidade).isEmpty() ? QStringLiteral("UN") : textoNFe(item.unidade));
        e.texto(QStringLiteral("qCom"), quantidadeNFe(item.quantidade));
        e.texto(QStringLiteral("vUnCom"), valorNFe(item.precoCusto, 4));
        e.texto(QStringLiteral("vProd"), valorNFe(item.subtotal));
        e.texto(QStringLiteral("cEANTrib"), gtin);
        e.texto(QStringLiteral("uTrib"), textoNFe(item.unidade).isEmpty() ? QStringLiteral("UN") : textoNFe(item.unidade));
        e.texto(QStringLiteral("qTrib"), quantidadeNFe(item.quantidade));
        e.texto(QStringLiteral("vUnTrib"), valorNFe(item.precoCusto, 4));
        // Freight, insurance, discount and other charges are written only above zero, in this
        // order.
        if (item.frete > Money())
            e.texto(QStringLiteral("vFrete"), valorNFe(item.frete));
        if (item.seguro > Money())
            e.texto(QStringLiteral("vSeg"), valorNFe(item.seguro));
        if (item.desconto > Money())
            e.texto(QStringLiteral("vDesc"), valorNFe(item.desconto));
        if (item.outros > Money())
            e.texto(QStringLiteral("vOutro"), valorNFe(item.outros));
        e.texto(QStringLiteral("indTot"), QStringLiteral("1"));
        const QString lote = textoNFe(item.lote);
        if (!lote.isEmpty()) {
            // The tracking group requires both dates, so a lot with one of them missing gets no
            // rastro, though it still gets the med group below.
            if (item.loteFabricacao && item.loteValidade) {
                e.abre(QStringLiteral("rastro"));
                e.texto(QStringLiteral("nLote"), lote);
                e.texto(QStringLiteral("qLote"), quantidadeNFe(item.quantidade));
                e.texto(QStringLiteral("dFab"), item.loteFabricacao->toString(Qt::ISODate));
                e.texto(QStringLiteral("dVal"), item.loteValidade->toString(Qt::ISODate));
                e.fecha();
            }
            e.abre(QStringLiteral("med"));
            // "ISENTO" in place of a registration number obliges the note to give a reason, the
            // next element.
            e.texto(QStringLiteral("cProdANVISA"), QStringLiteral("ISENTO"));
            e.texto(QStringLiteral("xMotivoIsencao"), QStringLiteral("Registro nao informado"));
            e.texto(QStringLiteral("vPMC"), valorNFe(item.precoCusto));
            e.fecha();
        }
        e.fecha(); // prod
        e.abre(QStringLiteral("imposto"));
        escreveIcmsNFe(e, item, crt, destinatarioCpf);
        // PIS and COFINS are mandatory for each item and go out under code 99 with zero values, in
        // agreement with the zeros in the totals.
        e.abre(QStringLiteral("PIS"));
        e.abre(QStringLiteral("PISOutr"));
        e.texto(QStringLiteral("CST"), QStringLiteral("99"));
        e.texto(QStringLiteral("vBC"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("pPIS"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("vPIS"), QStringLiteral("0.00"));
        e.fecha();
        e.fecha();
        e.abre(QStringLiteral("COFINS"));
        e.abre(QStringLiteral("COFINSOutr"));
        e.texto(QStringLiteral("CST"), QStringLiteral("99"));
        e.texto(QStringLiteral("vBC"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("pCOFINS"), QStringLiteral("0.00"));
        e.texto(QStringLiteral("vCOFINS"), QStringLiteral("0.00"));
        e.fecha();
        e.fecha();
        e.fecha(); // imposto
        e.fecha(); // det
    }

    e.abre(QStringLiteral("total"));
    e.abre(QStringLiteral("ICMSTot"));
    // Serves the taxes that the items either leave out or write as zero, so that the totals agree
    // with them.
    const QString zero = QStringLiteral("0.00");
    e.texto(QStringLiteral("vBC"), valorNFe(nota.baseCalculoIcms));
    e.texto(QStringLiteral("vICMS"), valorNFe(nota.valorIcms));
    e.texto(QStringLiteral("vICMSDeson"), zero);
    e.texto(QStringLiteral("vFCP"), zero);
    e.texto(QStringLiteral("vBCST"), zero);
    e.texto(QStringLiteral("vST"), zero);
    e.texto(QStringLiteral("vFCPST"), zero);
    e.texto(QStringLiteral("vFCPSTRet"), zero);
    e.texto(QStringLiteral("vProd"), valorNFe(totalProdutos));
    e.texto(QStringLiteral("vFrete"), valorNFe(nota.frete));
    e.texto(QStringLiteral("vSeg"), valorNFe(nota.seguro));
    e.texto(QStringLiteral("vDesc"), valorNFe(totalDescontos));
    e.texto(QStringLiteral("vII"), zero);
    e.texto(QStringLiteral("vIPI"), zero);
    e.texto(QStringLiteral("vIPIDevol"), zero);
    e.texto(QStringLiteral("vPIS"), zero);
    e.texto(QStringLiteral("vCOFINS"), zero);
    e.texto(QStringLiteral("vOutro"), valorNFe(nota.outros));
    e.texto(QStringLiteral("vNF"), valorNFe(nota.totalGeral));
    e.fecha();
    e.fecha();

    e.abre(QStringLiteral("transp"));
    // From the stored freight type to the layout's modFrete, whose numbering differs: a stored 1
    // is written 0, a stored 2 is written 1 and a stored 0 is written 2.
    static const std::map<int, QString> Fretes{{0, QStringLiteral("2")}, {1, QStringLiteral("0")},
                                               {2, QStringLiteral("1")}, {9, QStringLiteral("9")}};
    // A note without a freight type, or with one outside the map, goes as 9, no freight. The
    // optional is tested before it is read.
    const auto frete = nota.tipoFrete ? Fretes.find(*nota.tipoFrete) : Fretes.end();
    e.texto(QStringLiteral("modFrete"), frete == Fretes.end() ? QStringLiteral("9") : frete->second);
    e.fecha();

    e.abre(QStringLiteral("pag"));
    e.abre(QStringLiteral("detPag"));
    // "P" marks a sale on credit; every other type goes as paid at once.
    e.texto(QStringLiteral("indPag"), nota.tipoVenda == QLatin1String("P") ? QStringLiteral("1") : QStringLiteral("0"));
    // Payment code 99 requires the description in xPag. The single payment covers the whole note,
    // so vPag repeats vNF.
    e.texto(QStringLiteral("tPag"), QStringLiteral("99"));
    e.texto(QStringLiteral("xPag"), QStringLiteral("Nao informado"));
    e.texto(QStringLiteral("vPag"), valorNFe(nota.totalGeral));
    e.fecha();
    e.fecha();

    const QString complementares = textoNFe(nota.informacoesAdicionais);
    // The whole infAdic group is left out when there is no text, because an empty infCpl would not
    // pass the schema.
    if (!complementares.isEmpty()) {
        e.abre(QStringLiteral("infAdic"));
        e.texto(QStringLiteral("infCpl"), complementares);
        e.fecha();
    }
    e.fecha(); // infNFe
    e.fecha(); // NFe
    e.xml().writeEndDocument();
    return documento;
}

} // namespace dolvero::retaguarda
