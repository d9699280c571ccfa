/*
 * Turns the stored XML of an NF-e into its printed DANFE, for the preview window or as a PDF.
 * leNotaDanfe parses the XML with libxml2 and copies what is printed into a NotaDanfe, so the tree
 * can be freed before any drawing starts. relatorioDanfe then lays that note out in two sections,
 * one row for the whole note and one row per item, and the last three functions show or export the
 * result. The layout works in millimetres across a fixed width of 199, and the column names given
 * to the rows must match those the fields and the bar code ask for. Unreadable XML and malformed
 * numbers leave as PrintingError, which nothing here catches.
 */
#include "backoffice/nfe/Danfe.h"

#include "common/consulta/FormatoCampo.h"
#include "common/impressora/PrintingError.h"
#include "common/janelas/DialogHost.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/VisualizacaoRelatorio.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QDateTime>
#include <QRegularExpression>

#include <cstring>
#include <iterator>
#include <memory>

namespace dolvero::retaguarda {

namespace {

struct LiberaXmlDanfe
{
    // The tree belongs to libxml2 and must go back through xmlFreeDoc; as the unique_ptr's deleter
    // this also happens when a PrintingError interrupts the reading.
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};

// The two silent handlers stand in for libxml2's own during a parse, which would otherwise write
// its messages to stderr. A failed parse is still noticed, by the null document.
void silenciaXmlDanfe(void *, const char *, ...) {}
void silenciaErroXmlDanfe(void *, xmlErrorPtr) {}

// Accepts a null node and answers false. The type is tested first because the white space between
// tags is a text node of its own. libxml2 keeps the namespace apart from the name, so the
// comparison is with the local name alone and works with or without a prefix.
bool elementoDanfe(xmlNodePtr no, const char *nome)
{
    return no && no->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(no->name), nome) == 0;
}

// The first child element of the name, or the first element of a path of
// children ("enderEmit/xLgr").
xmlNodePtr filhoDanfe(xmlNodePtr no, const char *caminho)
{
    // Each step searches only the direct children of the node found by the step before. When a
    // step fails, no becomes null and the remaining steps find nothing, so a missing group
    // anywhere on the path gives null, as does a null starting node.
    for (const QByteArray &nome : QByteArray(caminho).split('/')) {
        xmlNodePtr achado = nullptr;
        for (xmlNodePtr f = no ? no->children : nullptr; f && !achado; f = f->next)
            if (elementoDanfe(f, nome.constData()))
                achado = f;
        no = achado;
    }
    return no;
}

// The first element of the name in the tree under the node, the node itself
// first.
xmlNodePtr procuraDanfe(xmlNodePtr no, const char *nome)
{
    // Depth first, in document order: a node, then its children, then its next sibling. This finds
    // infNFe at whatever depth it lies, whether the root is the note itself or an envelope around
    // it.
    for (; no; no = no->next) {
        if (elementoDanfe(no, nome))
            return no;
        if (xmlNodePtr achado = procuraDanfe(no->children, nome))
            return achado;
    }
    return nullptr;
}

// An absent element and an empty one both give an empty string, so the callers need no test of
// their own before reading an optional field. White space around the text is dropped.
QString textoDanfe(xmlNodePtr no, const char *caminho)
{
    xmlNodePtr alvo = filhoDanfe(no, caminho);
    if (!alvo)
        return {};
    // xmlNodeGetContent hands over a new buffer that the caller must release with xmlFree.
    // fromUtf8 has made its own copy by then, so the text outlives the buffer.
    xmlChar *conteudo = xmlNodeGetContent(alvo);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
    xmlFree(conteudo);
    return texto;
}

// A decimal of the layout ("1234.50", "2.0000") as the exact value; at most
// 18 digits are kept, the decimals beyond them rounded half away from zero.
// Empty when absent; PrintingError when it is no number.
fb::Value decimalDanfe(xmlNodePtr no, const char *caminho)
{
    const QString texto = textoDanfe(no, caminho);
    if (texto.isEmpty())
        return {};
    // An optional minus, digits and, after a point, at least one more digit. A decimal comma, a
    // plus sign, an exponent or a thousands separator is refused rather than half read.
    static const QRegularExpression Formato(QStringLiteral(R"(^(-?)(\d+)(?:\.(\d+))?$)"));
    const QRegularExpressionMatch m = Formato.match(texto);
    if (!m.hasMatch())
        throw PrintingError(QStringLiteral("O valor \"%1\" de %2 não é um número!!!").arg(texto, QLatin1String(caminho)));
    QString inteiros = m.captured(2);
    // Leading zeros would use up the 18 digits without adding value, so they go, but one digit
    // stays for a value below 1: "000.5" keeps "0".
    while (inteiros.size() > 1 && inteiros.startsWith(u'0'))
        inteiros.remove(0, 1);
    QString decimais = m.captured(3);
    // Zeros at the end of the decimals go too, so the scale is the smallest that holds the value:
    // "1234.50" becomes 12345 with scale 1, and "2.0000" becomes 2 with scale 0.
    while (decimais.endsWith(u'0'))
        decimais.chop(1);
    // Decimals can be rounded away, integer digits cannot, so more than 18 of these is an error.
    if (inteiros.size() > 18)
        throw PrintingError(QStringLiteral("O valor \"%1\" de %2 é grande demais!!!").arg(texto, QLatin1String(caminho)));
    bool arredonda = false;
    if (inteiros.size() + decimais.size() > 18) {
        // The first digit to be dropped decides the rounding and must be read before the
        // truncation removes it. For "0.1234567890123456789" the integer part takes 1 digit and 17
        // decimals stay; the next digit is 8, so the result is 12345678901234568 with scale 17.
        arredonda = decimais[18 - inteiros.size()] >= u'5';
        decimais.truncate(18 - inteiros.size());
    }
    // Eighteen digits fit in 64 bits, and so does the carry: 999999999999999999 plus 1 is 10^18.
    // The increment is made on the magnitude and the sign is applied afterwards, which is what
    // makes a negative half round away from zero.
    std::int64_t valor = (inteiros + decimais).toLongLong();
    if (arredonda)
        ++valor;
    return fb::Numeric{m.captured(1).isEmpty() ? valor : -valor, int(decimais.size())};
}

// One reader for the issuer, the recipient and the carrier. The second argument names the child
// that holds the address; null means that the address lies directly in the node. A null node gives
// a part with every field empty.
ParteDanfe parteDanfe(xmlNodePtr no, const char *endereco)
{
    ParteDanfe parte;
    if (!no)
        return parte;
    parte.xNome = textoDanfe(no, "xNome");
    parte.xFant = textoDanfe(no, "xFant");
    // A company is identified by CNPJ and a person by CPF; whichever is present ends up in the one
    // field documento.
    parte.documento = textoDanfe(no, "CNPJ");
    if (parte.documento.isEmpty())
        parte.documento = textoDanfe(no, "CPF");
    parte.IE = textoDanfe(no, "IE");
    parte.email = textoDanfe(no, "email");
    xmlNodePtr ender = endereco ? filhoDanfe(no, endereco) : nullptr;
    if (ender) {
        parte.xLgr = textoDanfe(ender, "xLgr");
        parte.nro = textoDanfe(ender, "nro");
        parte.xCpl = textoDanfe(ender, "xCpl");
        parte.xBairro = textoDanfe(ender, "xBairro");
        parte.xMun = textoDanfe(ender, "xMun");
        parte.UF = textoDanfe(ender, "UF");
        parte.CEP = textoDanfe(ender, "CEP");
        parte.fone = textoDanfe(ender, "fone");
    } else { // the carrier: its address in one text
        parte.xLgr = textoDanfe(no, "xEnder");
        parte.xMun = textoDanfe(no, "xMun");
        parte.UF = textoDanfe(no, "UF");
    }
    return parte;
}

// Reads one det element. Values absent from the XML stay empty rather than becoming 0, and a
// malformed one throws through decimalDanfe and ends the reading of the whole note.
ItemDanfe itemDanfe(xmlNodePtr det)
{
    ItemDanfe item;
    xmlNodePtr prod = filhoDanfe(det, "prod");
    item.cProd = textoDanfe(prod, "cProd");
    item.xProd = textoDanfe(prod, "xProd");
    item.NCM = textoDanfe(prod, "NCM");
    item.CFOP = textoDanfe(prod, "CFOP");
    item.uCom = textoDanfe(prod, "uCom");
    item.qCom = decimalDanfe(prod, "qCom");
    item.vUnCom = decimalDanfe(prod, "vUnCom");
    item.vProd = decimalDanfe(prod, "vProd");
    item.vDesc = decimalDanfe(prod, "vDesc");
    // The one group of the item's ICMS (ICMS00, ICMSSN102...).
    xmlNodePtr icms = filhoDanfe(det, "imposto/ICMS");
    xmlNodePtr grupo = nullptr;
    // The name of the group changes with the tax situation, so the first child element is taken
    // whatever it is called; nodes of other types, such as white space, are passed over.
    for (xmlNodePtr g = icms ? icms->children : nullptr; g && !grupo; g = g->next)
        if (g->type == XML_ELEMENT_NODE)
            grupo = g;
    if (grupo) {
        // The origin digit and the tax situation are printed as one code. Origin 0 with CST 00
        // gives "000"; a group without CST has its CSOSN used instead, so origin 0 with 102 gives
        // "0102".
        const QString cst = textoDanfe(grupo, "CST");
        item.CST = textoDanfe(grupo, "orig") + (cst.isEmpty() ? textoDanfe(grupo, "CSOSN") : cst);
        item.vBC = decimalDanfe(grupo, "vBC");
        item.vICMS = decimalDanfe(grupo, "vICMS");
        item.pICMS = decimalDanfe(grupo, "pICMS");
    }
    return item;
}

// Dates of the layout ("2026-12-31T10:15:00-03:00") as the DANFE shows them,
// in the note's own offset.
QString dataDanfe(const QString &dataHora)
{
    // Only the first ten characters are read. Parsing the whole text and converting it to local
    // time could move a note issued near midnight to another day: "2026-12-31T23:30:00-03:00" must
    // print 31/12/2026. An absent or invalid date prints nothing.
    const QDate data = QDate::fromString(dataHora.left(10), Qt::ISODate);
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Takes the eight characters after the "T", so "2026-12-31T10:15:00-03:00" gives "10:15:00" and
// the offset is ignored. A text with a date alone has nothing there and gives an empty string.
QString horaDanfe(const QString &dataHora)
{
    const QTime hora = QTime::fromString(dataHora.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString documentoDanfe(const QString &documento)
{
    return formataCampo(documento, FormatoCNPJCPF);
}

// "01310100" becomes "01310-100". A text of any other length, the empty one included, is returned
// as it came.
QString cepDanfe(const QString &cep)
{
    return cep.size() == 8 ? cep.left(5) + u'-' + cep.mid(5) : cep;
}

// The key in groups of four digits.
QString chaveEmGruposDanfe(const QString &chave)
{
    QStringList grupos;
    // A key of 44 digits gives eleven groups. A length that is no multiple of four leaves a
    // shorter last group, and no digit is lost.
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u' ');
}

// The number as "000.000.042".
QString numeroDanfe(const QString &nNF)
{
    // rightJustified pads but does not cut, and the last group takes all that follows the sixth
    // character, so a number of more than nine digits is still printed whole.
    const QString nove = nNF.rightJustified(9, u'0');
    return nove.left(3) + u'.' + nove.mid(3, 3) + u'.' + nove.mid(6);
}

// Writes out the freight code of the note. A code missing from the table is printed as it stands,
// so a new or empty one does not stop the printing.
QString modalidadeFreteDanfe(const QString &modFrete)
{
    static const std::map<QString, QString> Modalidades{
        {QStringLiteral("0"), QStringLiteral("0 - Remetente (CIF)")},
        {QStringLiteral("1"), QStringLiteral("1 - Destinatário (FOB)")},
        {QStringLiteral("2"), QStringLiteral("2 - Terceiros")},
        {QStringLiteral("3"), QStringLiteral("3 - Próprio Remetente")},
        {QStringLiteral("4"), QStringLiteral("4 - Próprio Destinatário")},
        {QStringLiteral("9"), QStringLiteral("9 - Sem Transporte")},
    };
    const auto achada = Modalidades.find(modFrete);
    return achada == Modalidades.end() ? modFrete : achada->second;
}

QString formataDanfe(const fb::Value &valor, const QString &formato = Dinheiro)
{
    return formataCampo(valor, formato);
}

// A box of the DANFE: a frame, its caption in small letters at the top and
// its value under it.
class QuadrosDanfe
{
public:
    // Keeps a reference, so the band must outlive this object; here both live within the function
    // that draws.
    explicit QuadrosDanfe(FaixaRelatorio &faixa) : faixa_(faixa) {}

    // Returns the text of the value, not the frame or the caption, so the caller can go on to
    // change its size or weight. The value gets the height less 3 mm: in a box of 7 it runs from
    // 2.8 to 6.8, hence the height must be above 3.
    ObjetoRelatorio &quadro(double x, double y, double largura, double altura, const QString &rotulo,
                            const QString &valor, Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        faixa_.moldura({x, y, largura, altura});
        faixa_.texto({x + 0.7, y + 0.3, largura - 1.4, 2.6}, rotulo).tamanho(5);
        return faixa_.texto({x + 0.7, y + 2.8, largura - 1.4, altura - 3.0}, valor).tamanho(8).alinha(alinhamento);
    }

    // The title of a part ("DESTINATÁRIO / REMETENTE").
    void parte(double y, const QString &titulo)
    {
        faixa_.texto({0, y, 120, 3}, titulo).tamanho(6.5).negrito();
    }

    FaixaRelatorio &faixa() { return faixa_; }

private:
    FaixaRelatorio &faixa_;
};

// The DANFE's sheet: 6 mm on the left, 5 mm on the right, 8 mm above and
// below, 199 mm between.
constexpr double LarguraDanfe = 199;

// Draws everything above the items in one band, from top to bottom. The positions down to the key
// are fixed; from there on y accumulates, 7 for a row of boxes, 8 when a gap of 1 must follow it
// and 3 for the title of a part. Changing a height therefore moves what comes below only if the
// step of y changes with it.
void cabecalhoDanfe(FaixaRelatorio &f, const NotaDanfe &nota)
{
    QuadrosDanfe q(f);
    const ParteDanfe &emitente = nota.emitente;
    const ParteDanfe &dest = nota.destinatario;
    const QString numero = numeroDanfe(nota.nNF);
    const QString serie = nota.serie.rightJustified(3, u'0');

    // The receipt stub.
    q.quadro(0, 0, 160, 9,
             QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA "
                            "AO LADO")
                 .arg(emitente.xNome),
             {});
    q.quadro(0, 9, 40, 8, QStringLiteral("DATA DE RECEBIMENTO"), {});
    q.quadro(40, 9, 120, 8, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
    f.moldura({160, 0, LarguraDanfe - 160, 17});
    f.texto({160, 1.5, LarguraDanfe - 160, 5}, QStringLiteral("NF-e")).centro().tamanho(11).negrito();
    f.texto({160, 7, LarguraDanfe - 160, 4}, QStringLiteral("Nº %1").arg(numero)).centro().tamanho(8).negrito();
    f.texto({160, 11.5, LarguraDanfe - 160, 4}, QStringLiteral("Série %1").arg(serie)).centro().tamanho(8).negrito();
    // The dashed line where the stub is torn off: dashes of 1.5 mm with gaps of 1.5 mm. The last
    // one starts at 198 and is cut at 199 to stay within the sheet.
    for (double x = 0; x < LarguraDanfe; x += 3)
        f.linha({x, 19, std::min(x + 1.5, LarguraDanfe), 19});

    // The issuer, the DANFE's own box and the key.
    constexpr double Topo = 21;
    f.moldura({0, Topo, 82, 34});
    f.texto({1, Topo + 0.5, 80, 3}, QStringLiteral("IDENTIFICAÇÃO DO EMITENTE")).tamanho(5);
    f.texto({1, Topo + 4, 80, 9}, emitente.xNome).centro().tamanho(10).negrito();
    QStringList endereco;
    // Blank pieces are filtered out before the join, so an address with no number or complement
    // has no stray commas.
    endereco << QStringList{emitente.xLgr, emitente.nro, emitente.xCpl}.filter(QRegularExpression(QStringLiteral("\\S"))).join(
        QStringLiteral(", "));
    endereco << emitente.xBairro + QStringLiteral(" - ") + cepDanfe(emitente.CEP);
    endereco << emitente.xMun + QStringLiteral(" - ") + emitente.UF;
    if (!emitente.fone.isEmpty())
        endereco << QStringLiteral("Fone: ") + emitente.fone;
    f.texto({1, Topo + 14, 80, 19}, endereco.join(u'\n')).centro().tamanho(7.5);

    f.moldura({82, Topo, 34, 34});
    f.texto({82, Topo + 1, 34, 5}, QStringLiteral("DANFE")).centro().tamanho(12).negrito();
    f.texto({83, Topo + 6, 32, 6}, QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA")).centro().tamanho(5.5);
    f.texto({84, Topo + 13, 22, 3}, QStringLiteral("0 - ENTRADA")).tamanho(6);
    f.texto({84, Topo + 16, 22, 3}, QStringLiteral("1 - SAÍDA")).tamanho(6);
    f.texto({106, Topo + 13.5, 6, 5}, nota.tpNF).centro().alinha(Qt::AlignHCenter | Qt::AlignVCenter).tamanho(10)
        .negrito().borda();
    f.texto({82, Topo + 20.5, 34, 4}, QStringLiteral("Nº %1").arg(numero)).centro().tamanho(8).negrito();
    f.texto({82, Topo + 24.5, 34, 4}, QStringLiteral("SÉRIE %1").arg(serie)).centro().tamanho(8).negrito();
    f.numeroPagina({82, Topo + 28.5, 34, 4}, QStringLiteral("FOLHA %1/%2")).centro().tamanho(8);

    f.moldura({116, Topo, LarguraDanfe - 116, 15});
    // The bar code reads the column CHAVE of the section's row, which relatorioDanfe fills with
    // the bare key. The box below prints the same key with spaces, meant for reading by eye only.
    f.codigoBarras({119, Topo + 1.5, 77, 12}, QStringLiteral("CHAVE"), SimbologiaBarras::Code128);
    q.quadro(116, Topo + 15, LarguraDanfe - 116, 7, QStringLiteral("CHAVE DE ACESSO"), chaveEmGruposDanfe(nota.chave),
             Qt::AlignHCenter)
        .negrito();
    f.moldura({116, Topo + 22, LarguraDanfe - 116, 12});
    f.texto({117, Topo + 23.5, LarguraDanfe - 118, 9},
            QStringLiteral("Consulta de autenticidade no portal nacional da NF-e www.nfe.fazenda.gov.br/portal ou no "
                           "site da Sefaz Autorizadora"))
        .centro()
        .tamanho(7);

    // The operation, the authorisation and the issuer's registrations.
    double y = Topo + 34;
    q.quadro(0, y, 116, 7, QStringLiteral("NATUREZA DA OPERAÇÃO"), nota.natOp);
    // Without a protocol the whole text is left out; otherwise the box of an unauthorised note
    // would show a lone dash.
    q.quadro(116, y, LarguraDanfe - 116, 7, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
             nota.nProt.isEmpty() ? QString()
                                  : nota.nProt + QStringLiteral(" - ") + dataDanfe(nota.dhRecbto) + u' '
                                        + horaDanfe(nota.dhRecbto),
             Qt::AlignHCenter);
    y += 7;
    q.quadro(0, y, 66, 7, QStringLiteral("INSCRIÇÃO ESTADUAL"), emitente.IE);
    q.quadro(66, y, 66, 7, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT."), {});
    q.quadro(132, y, LarguraDanfe - 132, 7, QStringLiteral("CNPJ"), documentoDanfe(emitente.documento));

    // The recipient.
    y += 8;
    q.parte(y, QStringLiteral("DESTINATÁRIO / REMETENTE"));
    y += 3;
    q.quadro(0, y, 120, 7, QStringLiteral("NOME / RAZÃO SOCIAL"), dest.xNome);
    q.quadro(120, y, 45, 7, QStringLiteral("CNPJ / CPF"), documentoDanfe(dest.documento));
    q.quadro(165, y, LarguraDanfe - 165, 7, QStringLiteral("DATA DA EMISSÃO"), dataDanfe(nota.dhEmi));
    y += 7;
    q.quadro(0, y, 95, 7, QStringLiteral("ENDEREÇO"),
             QStringList{dest.xLgr, dest.nro, dest.xCpl}.filter(QRegularExpression(QStringLiteral("\\S"))).join(
                 QStringLiteral(", ")));
    q.quadro(95, y, 45, 7, QStringLiteral("BAIRRO / DISTRITO"), dest.xBairro);
    q.quadro(140, y, 25, 7, QStringLiteral("CEP"), cepDanfe(dest.CEP));
    q.quadro(165, y, LarguraDanfe - 165, 7, QStringLiteral("DATA DA SAÍDA / ENTRADA"), dataDanfe(nota.dhSaiEnt));
    y += 7;
    q.quadro(0, y, 80, 7, QStringLiteral("MUNICÍPIO"), dest.xMun);
    q.quadro(80, y, 35, 7, QStringLiteral("FONE / FAX"), dest.fone);
    q.quadro(115, y, 10, 7, QStringLiteral("UF"), dest.UF);
    q.quadro(125, y, 40, 7, QStringLiteral("INSCRIÇÃO ESTADUAL"), dest.IE);
    q.quadro(165, y, LarguraDanfe - 165, 7, QStringLiteral("HORA DA SAÍDA / ENTRADA"), horaDanfe(nota.dhSaiEnt));

    // The taxes.
    y += 8;
    q.parte(y, QStringLiteral("CÁLCULO DO IMPOSTO"));
    y += 3;
    const double quinto = LarguraDanfe / 5;
    const std::vector<std::pair<QString, fb::Value>> linha1{
        {QStringLiteral("BASE DE CÁLCULO DO ICMS"), nota.vBC},
        {QStringLiteral("VALOR DO ICMS"), nota.vICMS},
        {QStringLiteral("BASE DE CÁLC. DO ICMS S.T."), nota.vBCST},
        {QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO"), nota.vST},
        {QStringLiteral("VALOR TOTAL DOS PRODUTOS"), nota.vProd}};
    for (std::size_t i = 0; i < linha1.size(); ++i)
        q.quadro(double(i) * quinto, y, quinto, 7, linha1[i].first, formataDanfe(linha1[i].second), Qt::AlignRight);
    y += 7;
    const double sexto = LarguraDanfe / 6;
    const std::vector<std::pair<QString, fb::Value>> linha2{
        {QStringLiteral("VALOR DO FRETE"), nota.vFrete},
        {QStringLiteral("VALOR DO SEGURO"), nota.vSeg},
        {QStringLiteral("DESCONTO"), nota.vDesc},
        {QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS"), nota.vOutro},
        {QStringLiteral("VALOR DO IPI"), nota.vIPI},
        {QStringLiteral("VALOR TOTAL DA NOTA"), nota.vNF}};
    for (std::size_t i = 0; i < linha2.size(); ++i) {
        ObjetoRelatorio &valor = q.quadro(double(i) * sexto, y, sexto, 7, linha2[i].first,
                                          formataDanfe(linha2[i].second), Qt::AlignRight);
        // Only the last box, the total of the note, is in bold. The test goes by position, so the
        // total must stay last in the list.
        if (i + 1 == linha2.size())
            valor.negrito();
    }

    // The carrier.
    y += 8;
    q.parte(y, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    y += 3;
    q.quadro(0, y, 95, 7, QStringLiteral("NOME / RAZÃO SOCIAL"), nota.transportador.xNome);
    q.quadro(95, y, 45, 7, QStringLiteral("FRETE POR CONTA"), modalidadeFreteDanfe(nota.modFrete));
    q.quadro(140, y, 45, 7, QStringLiteral("CNPJ / CPF"), documentoDanfe(nota.transportador.documento));
    q.quadro(185, y, LarguraDanfe - 185, 7, QStringLiteral("UF"), nota.transportador.UF);

    y += 8;
    q.parte(y, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
    // Environment 2 is the test one (homologação), whose notes have no fiscal value; the sheet
    // must say so.
    if (nota.tpAmb == u"2")
        f.texto({80, y, LarguraDanfe - 80, 3.5},
                QStringLiteral("NF-e EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"))
            .direita()
            .tamanho(7)
            .negrito();
    // The title of the items stands at y = 124, so the band is asked for at least 127.5 mm; the
    // captions of the items' section come after it.
    f.garanteAltura(y + 3.5);
}

// The columns of the items: caption, width, alignment.
struct ColunaDanfe
{
    const char16_t *rotulo;
    double largura;
    Qt::Alignment alinhamento;
};

// The widths add up to 199, LarguraDanfe, so widening one column means narrowing another. The
// order is shared with CamposItensDanfe and with the values in linhasItensDanfe: the three must
// change together.
constexpr ColunaDanfe ColunasItensDanfe[] = {
    {u"CÓDIGO", 20, Qt::AlignLeft},         {u"DESCRIÇÃO DO PRODUTO / SERVIÇO", 49, Qt::AlignLeft},
    {u"NCM/SH", 13, Qt::AlignHCenter},      {u"O/CST", 9, Qt::AlignHCenter},
    {u"CFOP", 8, Qt::AlignHCenter},         {u"UN", 8, Qt::AlignHCenter},
    {u"QUANT.", 14, Qt::AlignRight},        {u"VALOR UNIT.", 15, Qt::AlignRight},
    {u"VALOR TOTAL", 15, Qt::AlignRight},   {u"VALOR DESC.", 13, Qt::AlignRight},
    {u"B.CÁLC. ICMS", 14, Qt::AlignRight},  {u"VALOR ICMS", 12, Qt::AlignRight},
    {u"ALÍQ. ICMS", 9, Qt::AlignRight},
};

// The field shown in each column, matched to ColunasItensDanfe by index. relatorioDanfe loops over
// the size of that table, so this list must have at least as many entries.
const char *const CamposItensDanfe[] = {"CPROD", "XPROD", "NCM",  "CST",  "CFOP", "UCOM", "QCOM",
                                        "VUNCOM", "VPROD", "VDESC", "VBC", "VICMS", "PICMS"};

// Puts the items in the row form that the report's sections take. The names are built once and
// shared by all rows, and each row lists its values in the order of those names. A note without
// items gives no rows.
std::vector<fb::Row> linhasItensDanfe(const NotaDanfe &nota)
{
    auto nomes = std::make_shared<std::vector<QString>>();
    for (const char *campo : CamposItensDanfe)
        nomes->push_back(QLatin1String(campo));
    std::vector<fb::Row> linhas;
    for (const ItemDanfe &i : nota.itens)
        linhas.emplace_back(std::shared_ptr<const std::vector<QString>>(nomes),
                            std::vector<fb::Value>{i.cProd, i.xProd, i.NCM, i.CST, i.CFOP, i.uCom, i.qCom, i.vUnCom,
                                                   i.vProd, i.vDesc, i.vBC, i.vICMS, i.pICMS});
    return linhas;
}

} // namespace

// Throws PrintingError when the text is not well-formed XML, has a DTD, holds no infNFe or has a
// malformed decimal. Other absent elements are tolerated and leave their fields empty.
NotaDanfe leNotaDanfe(const QByteArray &xml)
{
    // A static's initialiser runs once even when several threads arrive together, so the parser is
    // initialised a single time, before its first use here.
    static const bool iniciado = (xmlInitParser(), true);
    (void)iniciado;
    // The handlers belong to libxml2 and not to this call, so the current ones are kept with their
    // contexts and put back right after the parse. That comes before the first throw, so an error
    // cannot leave the silent ones installed.
    xmlGenericErrorFunc generico = xmlGenericError;
    void *contextoGenerico = xmlGenericErrorContext;
    xmlStructuredErrorFunc estruturado = xmlStructuredError;
    void *contextoEstruturado = xmlStructuredErrorContext;
    xmlSetGenericErrorFunc(nullptr, silenciaXmlDanfe);
    xmlSetStructuredErrorFunc(nullptr, silenciaErroXmlDanfe);
    // XML_PARSE_NONET keeps the parser from fetching anything over the network. The tree stays
    // owned by documento until the function returns, and every node pointer below is valid only
    // that long.
    const std::unique_ptr<xmlDoc, LiberaXmlDanfe> documento(
        xmlReadMemory(xml.constData(), int(xml.size()), "nfe.xml", nullptr, XML_PARSE_NONET));
    xmlSetGenericErrorFunc(contextoGenerico, generico);
    xmlSetStructuredErrorFunc(contextoEstruturado, estruturado);
    if (!documento || documento->intSubset || documento->extSubset)
        throw PrintingError(QStringLiteral("O XML da nota fiscal não pôde ser lido!!!"));
    xmlNodePtr raiz = xmlDocGetRootElement(documento.get());
    xmlNodePtr inf = procuraDanfe(raiz, "infNFe");
    if (!inf)
        throw PrintingError(QStringLiteral("O XML não contém nenhuma NF-e!!!"));

    NotaDanfe nota;
    // xmlGetProp also returns a buffer to be freed, or null when the attribute is absent, in which
    // case the key stays empty.
    xmlChar *id = xmlGetProp(inf, reinterpret_cast<const xmlChar *>("Id"));
    nota.chave = QString::fromUtf8(reinterpret_cast<const char *>(id));
    xmlFree(id);
    // The Id is the key with "NFe" in front; the bar code and the groups of four need the digits
    // alone.
    if (nota.chave.startsWith(QLatin1String("NFe")))
        nota.chave.remove(0, 3);
    xmlNodePtr ide = filhoDanfe(inf, "ide");
    nota.natOp = textoDanfe(ide, "natOp");
    nota.serie = textoDanfe(ide, "serie");
    nota.nNF = textoDanfe(ide, "nNF");
    nota.tpNF = textoDanfe(ide, "tpNF");
    nota.tpAmb = textoDanfe(ide, "tpAmb");
    nota.dhEmi = textoDanfe(ide, "dhEmi");
    nota.dhSaiEnt = textoDanfe(ide, "dhSaiEnt");
    nota.emitente = parteDanfe(filhoDanfe(inf, "emit"), "enderEmit");
    nota.destinatario = parteDanfe(filhoDanfe(inf, "dest"), "enderDest");
    xmlNodePtr transp = filhoDanfe(inf, "transp");
    nota.modFrete = textoDanfe(transp, "modFrete");
    if (xmlNodePtr transporta = filhoDanfe(transp, "transporta"))
        nota.transportador = parteDanfe(transporta, nullptr);
    // The items are direct children of infNFe among other elements, so all children are visited
    // and the det ones kept, in the order of the XML, which becomes the order of the printed
    // lines.
    for (xmlNodePtr det = inf->children; det; det = det->next)
        if (elementoDanfe(det, "det"))
            nota.itens.push_back(itemDanfe(det));
    xmlNodePtr tot = filhoDanfe(inf, "total/ICMSTot");
    nota.vBC = decimalDanfe(tot, "vBC");
    nota.vICMS = decimalDanfe(tot, "vICMS");
    nota.vBCST = decimalDanfe(tot, "vBCST");
    nota.vST = decimalDanfe(tot, "vST");
    nota.vProd = decimalDanfe(tot, "vProd");
    nota.vFrete = decimalDanfe(tot, "vFrete");
    nota.vSeg = decimalDanfe(tot, "vSeg");
    nota.vDesc = decimalDanfe(tot, "vDesc");
    nota.vOutro = decimalDanfe(tot, "vOutro");
    nota.vIPI = decimalDanfe(tot, "vIPI");
    nota.vNF = decimalDanfe(tot, "vNF");
    nota.infCpl = textoDanfe(inf, "infAdic/infCpl");
    // The protocol lies outside infNFe, beside the signed note, so it is searched from the root. A
    // note not yet authorised has none, and both fields stay empty.
    if (xmlNodePtr prot = procuraDanfe(raiz, "infProt")) {
        nota.nProt = textoDanfe(prot, "nProt");
        nota.dhRecbto = textoDanfe(prot, "dhRecbto");
    }
    return nota;
}

// Builds the report without showing it; the functions below choose between preview, pages and PDF.
// The texts of the header are copied in from the note, while the items and the bar code are drawn
// from the rows of their sections.
Relatorio relatorioDanfe(const NotaDanfe &nota)
{
    Relatorio r(QStringLiteral("DANFE %1").arg(nota.chave));
    // The side margins of 6 and 5 leave 199 of the 210 mm of an A4 sheet, the width LarguraDanfe
    // counts on; change them together.
    r.margens(6, 8, 5, 8);
    r.corpo(7);

    // The note's part: one row, whose key the bar code draws.
    r.dados(SecaoRelatorio::linhasDeTexto({nota.chave}, QStringLiteral("CHAVE")));
    cabecalhoDanfe(r.detalhe(0), nota);

    // One line per item, under captions repeated on every page.
    SecaoRelatorio &itens = r.secao();
    itens.dados(linhasItensDanfe(nota));
    FaixaRelatorio &titulos = itens.cabecalhoDetalhe(6);
    itens.repeteCabecalhoDetalhe();
    FaixaRelatorio &linha = itens.detalhe(4);
    double x = 0;
    // Caption and field are placed in the same pass from the same x, which keeps them aligned. The
    // field is 0.5 mm in from each side, so that neighbouring columns do not touch.
    for (std::size_t i = 0; i < std::size(ColunasItensDanfe); ++i) {
        const ColunaDanfe &coluna = ColunasItensDanfe[i];
        titulos.texto({x, 0, coluna.largura, 6}, QString::fromUtf16(coluna.rotulo))
            .alinha(Qt::AlignHCenter | Qt::AlignVCenter)
            .tamanho(5)
            .borda();
        const QString campo = QLatin1String(CamposItensDanfe[i]);
        QString formato;
        // Quantities, amounts and the rate get the number format; the codes and texts keep an
        // empty one, since formatting an NCM or a CST as a number would spoil it.
        if (campo == u"QCOM" || campo == u"VUNCOM" || campo == u"VPROD" || campo == u"VDESC" || campo == u"VBC"
            || campo == u"VICMS" || campo == u"PICMS")
            formato = Dinheiro;
        ObjetoRelatorio &valor = linha.campo({x + 0.5, 0.5, coluna.largura - 1, 3.5}, campo, formato)
                                     .alinha(coluna.alinhamento)
                                     .tamanho(6.5);
        if (campo == u"XPROD" || campo == u"CPROD")
            valor.estica();
        x += coluna.largura;
    }
    linha.linha({0, 4, LarguraDanfe, 4});

    // The additional data under the last item.
    FaixaRelatorio &adicionais = itens.resumo(30);
    QuadrosDanfe q(adicionais);
    q.parte(1, QStringLiteral("DADOS ADICIONAIS"));
    q.quadro(0, 4, 130, 26, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), nota.infCpl).tamanho(6.5);
    q.quadro(130, 4, LarguraDanfe - 130, 26, QStringLiteral("RESERVADO AO FISCO"), {});
    return r;
}

void visualizaDanfe(const QByteArray &xml, QWidget *parent)
{
    relatorioDanfe(leNotaDanfe(xml)).visualiza(parent);
}

// All notes are laid out before the window opens, so they appear in one preview, in the order
// given. If any of the XMLs fails, the exception leaves from the loop and none is shown.
void visualizaDanfes(const std::vector<QByteArray> &xmls, QWidget *parent)
{
    Paginas paginas;
    for (const QByteArray &xml : xmls) {
        Paginas daNota = relatorioDanfe(leNotaDanfe(xml)).prepara();
        std::move(daNota.begin(), daNota.end(), std::back_inserter(paginas));
    }
    // An empty list of notes ends here without opening a blank window.
    if (paginas.empty())
        return;
    VisualizacaoRelatorio visualizacao(std::move(paginas), QStringLiteral("DANFE"), parent);
    DialogHost::exec(visualizacao);
}

// Goes through the same reading and layout as the preview, so the PDF and the screen show the same
// sheet, and fails with the same PrintingError.
QByteArray pdfDanfe(const QByteArray &xml)
{
    return relatorioDanfe(leNotaDanfe(xml)).pdf();
}

} // namespace dolvero::retaguarda
