/*
 * Exchanges fixed-column text files with the e-Pharma programme through two folders, one for
 * requests and one for answers, both under the same file name. Each operation builds its request
 * text, GravaRequisicao clears the old files and delivers it, and AguardaResposta polls for the
 * answer, keeps its first line and judges it. Callers fill the public card, prescription and
 * product fields beforehand and read the results from the same object. A refusal or a time-out
 * comes back as false or as a message, while a value that does not fit its field or a file that
 * cannot be handled throws ErroPbm. Since every new request deletes the last answer, an answer
 * must be read before the next exchange starts.
 */
#include "pos/pbm/TPbm.h"

#include "common/configuracao/GravaArquivo.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/processo/Clock.h"
#include "common/processo/Wait.h"
#include "common/texto/Latin1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace dolvero::pos {

namespace {

const QString FimLinhaPbm = QStringLiteral("\r\n");
const QString ArquivoConveniosPbm = QStringLiteral("ConvEpharma.txt");

// A number of the request in its field, zeros on the left; one that does not
// fit is refused, never cut.
QString pbmNumeroNoCampo(const QString &valor, int largura, const QString &oQue)
{
    // The justify calls pad but do not cut, so without this check a longer value would push every
    // later column to the right. "42" in 4 digits becomes "0042"; "12345" is refused.
    if (valor.size() > largura)
        throw ErroPbm(QStringLiteral("%1 \"%2\" não cabe em %3 dígitos.").arg(oQue, valor).arg(largura));
    return valor.rightJustified(largura, QLatin1Char('0'));
}

// A text of the request in its field, blanks on the right; likewise refused
// when it does not fit.
QString pbmTextoNoCampo(const QString &valor, int largura, const QString &oQue)
{
    if (valor.size() > largura)
        throw ErroPbm(QStringLiteral("%1 \"%2\" não cabe em %3 caracteres.").arg(oQue, valor).arg(largura));
    return valor.leftJustified(largura, QLatin1Char(' '));
}

// An amount as its cents in 7 digits.
QString pbmCentavos(const Money &valor, const QString &produto)
{
    // 12.34 gives 1234 and so "0001234". The largest amount that fits is 99999.99, and a negative
    // one is refused because the field has no place for a sign.
    const int64_t centavos = valor.toScaled(2, Rounding::HalfAwayFromZero);
    const QString digitos = QString::number(centavos);
    if (centavos < 0 || digitos.size() > 7)
        throw ErroPbm(QStringLiteral("O valor %1 do produto %2 não cabe nos 7 dígitos do arquivo do e-Pharma.")
                          .arg(valor.format(2), produto));
    return digitos.rightJustified(7, QLatin1Char('0'));
}

// A quantity as a whole number of 2 digits.
QString pbmQuantidade(const Quantity &qtd, const QString &produto)
{
    const int64_t bruto = qtd.raw();
    // The raw quantity counts thousandths: 3 units are 3000 and give "03", while 1.5 units are
    // 1500, leave a remainder of 500 and are refused rather than rounded.
    if (bruto < 0 || bruto % 1000 != 0 || bruto / 1000 > 99)
        throw ErroPbm(QStringLiteral("A quantidade %1 do produto %2 não pode ser enviada ao e-Pharma: "
                                     "ele aceita unidades inteiras de 0 a 99.")
                          .arg(qtd.format(3), produto));
    return QString::number(bruto / 1000).rightJustified(2, QLatin1Char('0'));
}

// Columns of an answer line, 1-based as the programme counts them.
QString pbmColunas(const QString &linha, int primeira, int ultima)
{
    // Columns 7 to 8 become mid(6, 2). A line that ends early yields a shorter or empty text
    // instead of an error, so callers check what they get.
    return linha.mid(primeira - 1, ultima - primeira + 1);
}

// An amount of the answer: 7 digits in cents.
Money pbmValorResposta(const QString &linha, int primeira, int ultima)
{
    const QString texto = pbmColunas(linha, primeira, ultima);
    // An empty text has no character to fail the loop, so it is ruled out here; otherwise a line
    // too short for the column would read as zero.
    bool ok = !texto.isEmpty();
    for (QChar c : texto)
        ok = ok && c.isDigit();
    if (!ok)
        throw ErroPbm(QStringLiteral("Valor inválido na resposta do e-Pharma: \"%1\".").arg(texto));
    return Money::fromScaled(texto.toLongLong(), 2, Rounding::HalfAwayFromZero);
}

// "#,###0.00": thousands grouped by ".", decimal comma.
QString pbmFormataMilhar(const Money &valor)
{
    QString texto = valor.format(2);
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    // The sign is taken off first, or -123,00 would be counted as four places and get a point
    // right after the minus.
    if (negativo)
        texto.remove(0, 1);
    int inteiros = int(texto.indexOf(QLatin1Char(',')));
    // Points go in from right to left, so the positions still to come do not shift. In
    // "1234567,89" the comma is at 7, the points enter at 4 and then at 1, and the result is
    // "1.234.567,89".
    for (int i = inteiros - 3; i > 0; i -= 3)
        texto.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + texto : texto;
}

void pbmGravaTexto(const QString &caminho, const QString &texto)
{
    // Encoding comes before any writing, so a text with a character outside Latin-1 leaves the
    // existing file untouched.
    const std::optional<QByteArray> bytes = encodeLatin1(texto);
    if (!bytes)
        throw ErroPbm(QStringLiteral("O arquivo %1 tem caracteres que não podem ser gravados.").arg(caminho));
    QString erro;
    if (!gravaArquivoInteiro(caminho, *bytes, &erro))
        throw ErroPbm(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro));
}

QString pbmJunta(const QStringList &linhas)
{
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + FimLinhaPbm;
    return texto;
}

} // namespace

TPbm::TPbm(QObject *parent) : QObject(parent) {}

void TPbm::setStatus(TStatusPbm status)
{
    if (status == status_)
        return;
    // Stored before the signal goes out, so a directly connected slot that asks for the status
    // already sees the new one.
    status_ = status;
    emit OnStatusChange(int(status));
}

void TPbm::CriarTmpProd()
{
    produtos_.clear();
}

void TPbm::AdicionaProduto(const QString &codBarras, const QString &produto, const QString &codTabela,
                           const QString &codCat, Quantity qtd, Money vlrBase, Money prCompra, Money vlrVda)
{
    ProdutoPbm p;
    p.CodBarras = codBarras;
    p.Produto = produto;
    p.CodTabela = codTabela;
    p.CodCat = codCat;
    p.Qtd = qtd;
    p.VlrBase = vlrBase;
    p.PrCompra = prCompra;
    p.VlrVda = vlrVda;
    // Products keep the order they were added in, which is the order of the request's lines, and
    // repeated bar codes are not merged.
    produtos_.push_back(p);
}

// Removes both the request and the answer of the last exchange. A file that is not there is fine,
// but one that cannot be deleted stops the exchange, because AguardaResposta would take an old
// answer for the new one.
void TPbm::ApagaArquivos()
{
    for (const QString &pasta : {Pathenvio, PathRec}) {
        const QString arquivo = withTrailingSlash(pasta) + ArquivoTroca;
        if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
            throw ErroPbm(QStringLiteral("Não foi possível apagar o arquivo %1.").arg(arquivo));
    }
}

void TPbm::GravaRequisicao(const QString &requisicao)
{
    // Must come before the copy: QFile::copy does not overwrite, so a request left behind would
    // make it fail.
    ApagaArquivos();
    // Written whole in a folder of our own first, so that the programme never
    // reads a request half-written.
    QTemporaryDir privada;
    if (!privada.isValid())
        throw ErroPbm(QStringLiteral("Não foi possível criar a pasta temporária da requisição: %1")
                          .arg(privada.errorString()));
    const QString local = privada.filePath(ArquivoTroca);
    pbmGravaTexto(local, requisicao);
    const QString destino = withTrailingSlash(Pathenvio) + ArquivoTroca;
    if (!QFile::copy(local, destino))
        throw ErroPbm(QStringLiteral("Não foi possível copiar a requisição para %1.").arg(destino));
}

// Returns true only for an answer marked OK. On false, Mensagem tells the cases apart for
// ConsultaSaldo: a time-out leaves it empty, a refusal fills it with the programme's text.
bool TPbm::AguardaResposta()
{
    setStatus(TStatusPbm::stArqResp);
    // Puts the status back to idle on every way out, including the exception of an answer that
    // cannot be read.
    struct VoltaAoRepouso
    {
        TPbm *pbm;
        ~VoltaAoRepouso() { pbm->setStatus(TStatusPbm::stIdlePbm); }
    } volta{this};

    const QString arquivo = withTrailingSlash(PathRec) + ArquivoTroca;
    int esperas = 0;
    while (!QFileInfo::exists(arquivo) && esperas < Aguarde + 1) {
        Wait::pause(800);
        ++esperas;
    }
    if (!QFileInfo::exists(arquivo) || esperas >= Aguarde) {
        // A time-out: no refusal of an earlier answer stays to be shown.
        Mensagem.clear();
        return false;
    }
    const QStringList linhas = linhasResposta();
    // An empty answer file gives an empty line here, which is then handled as a refusal without
    // text.
    primeiraLinha_ = linhas.value(0);
    if (pbmColunas(primeiraLinha_, 7, 8) == QLatin1String("OK"))
        return true;
    Mensagem = pbmColunas(primeiraLinha_, 9, 48);
    return false;
}

QStringList TPbm::linhasResposta() const
{
    const QString arquivo = withTrailingSlash(PathRec) + ArquivoTroca;
    QString erro;
    const std::optional<QString> texto = readLatin1File(arquivo, &erro);
    if (!texto)
        throw ErroPbm(QStringLiteral("Não foi possível ler a resposta %1: %2").arg(arquivo, erro));
    return splitLines(*texto);
}

QString TPbm::cabecalho(const QString &tipo)
{
    // The padded number is stored back, not just returned, because the item lines of the
    // pre-authorisation repeat NrSoliti and need its 4 digits. "7" with type "10" starts the
    // request as "000710".
    NrSoliti = pbmNumeroNoCampo(NrSoliti, 4, QStringLiteral("O número da solicitação"));
    return NrSoliti + tipo;
}

QString TPbm::RequisicaoInicializa()
{
    return pbmJunta({cabecalho(QStringLiteral("10")) + QStringLiteral("23")});
}

QString TPbm::RequisicaoFechamento()
{
    return pbmJunta({cabecalho(QStringLiteral("10")) + QStringLiteral("20")});
}

QString TPbm::RequisicaoConsultaSaldo()
{
    return pbmJunta({cabecalho(QStringLiteral("70"))
                     + pbmTextoNoCampo(NumeroCartao, 19, QStringLiteral("O número do cartão"))
                     + pbmTextoNoCampo(CodigoConvenio, 12, QStringLiteral("O código do convênio"))
                     + QString(113, QLatin1Char(' '))});
}

QString TPbm::RequisicaoPreAutorizacao()
{
    // Also refuses dates that do not exist, such as 31/02. The request is built before
    // GravaRequisicao runs, so a refusal here leaves the exchange folders as they were. 05/03/2024
    // is sent as "240305".
    const QDate receita = QDate::fromString(DataReceita, QStringLiteral("dd/MM/yyyy"));
    if (!receita.isValid())
        throw ErroPbm(QStringLiteral("Data da receita inválida: \"%1\".").arg(DataReceita));
    QStringList linhas{cabecalho(QStringLiteral("01"))
                       + pbmTextoNoCampo(NumeroCartao, 19, QStringLiteral("O número do cartão"))
                       + pbmTextoNoCampo(CodigoConvenio, 12, QStringLiteral("O código do convênio"))
                       + receita.toString(QStringLiteral("yyMMdd")) + QStringLiteral("1")
                       + pbmTextoNoCampo(CrmMedico, 9, QStringLiteral("O C.R.M.")) + UfCrm
                       + QString(113, QLatin1Char(' '))};
    for (const ProdutoPbm &p : produtos_) {
        linhas << pbmTextoNoCampo(p.CodBarras, 13, QStringLiteral("O código de barras")) + p.CodCat
                      + p.CodTabela.rightJustified(7, QLatin1Char('0')) + pbmQuantidade(p.Qtd, p.CodBarras)
                      + p.CodTabela + pbmCentavos(p.VlrBase, p.CodBarras) + pbmCentavos(p.VlrVda, p.CodBarras)
                      + pbmCentavos(p.PrCompra, p.CodBarras) + NrSoliti + QString(24, QLatin1Char(' ')) + NrSoliti;
    }
    return pbmJunta(linhas);
}

QString TPbm::RequisicaoConsultarPre()
{
    // NuAutorizacao is the number PreAutorizacao took from its accepted answer, so that call has
    // to come first.
    return pbmJunta({cabecalho(QStringLiteral("04")) + NuAutorizacao + QStringLiteral("1")});
}

QString TPbm::RequisicaoConfirmaVenda(const QString &terminal, const QString &contador)
{
    QStringList linhas{cabecalho(QStringLiteral("03")) + pbmNumeroNoCampo(terminal, 4, QStringLiteral("O caixa"))
                       + pbmNumeroNoCampo(contador, 6, QStringLiteral("O contador do cupom")) + NuAutorizacao
                       + QStringLiteral("1")};
    for (const ProdutoPbm &p : produtos_) {
        linhas << p.CodBarras + pbmQuantidade(p.Qtd, p.CodBarras) + pbmCentavos(p.VlrVda, p.CodBarras)
                      + QStringLiteral("1") + pbmNumeroNoCampo(p.CodCat, 8, QStringLiteral("A categoria"))
                      + pbmNumeroNoCampo(p.CodTabela, 7, QStringLiteral("A tabela")) + QString(40, QLatin1Char(' '));
    }
    return pbmJunta(linhas);
}

bool TPbm::Inicializa()
{
    GravaRequisicao(RequisicaoInicializa());
    return AguardaResposta();
}

bool TPbm::Fechamento()
{
    GravaRequisicao(RequisicaoFechamento());
    return AguardaResposta();
}

QString TPbm::ConsultaSaldo()
{
    GravaRequisicao(RequisicaoConsultaSaldo());
    // The caller gets one text for either outcome: "0123456" in the balance columns becomes
    // "1.234,56", and otherwise it is the refusal or the time-out message.
    if (AguardaResposta())
        return pbmFormataMilhar(pbmValorResposta(primeiraLinha_, 48, 54));
    const QString mensagem = Mensagem.trimmed();
    return mensagem.isEmpty() ? QStringLiteral("Tempo Limite Esgotado !") : mensagem;
}

bool TPbm::PreAutorizacao()
{
    GravaRequisicao(RequisicaoPreAutorizacao());
    if (!AguardaResposta())
        return false;
    // Reached only on acceptance; after a refusal these fields still hold the values of the
    // earlier authorisation. The columns are kept as raw text, blanks and zeros included.
    NuNsu = pbmColunas(primeiraLinha_, 49, 55);
    NuAutorizacao = pbmColunas(primeiraLinha_, 56, 67);
    NomePaciente = pbmColunas(primeiraLinha_, 74, 97);
    SaldoPaciente = pbmColunas(primeiraLinha_, 98, 104);
    return true;
}

bool TPbm::ConsultarPre()
{
    GravaRequisicao(RequisicaoConsultarPre());
    if (!AguardaResposta())
        return false;
    const QStringList linhas = linhasResposta();
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString &linha = linhas.at(i);
        if (linha.trimmed().isEmpty())
            continue;
        const QString codigo = pbmColunas(linha, 1, 13);
        for (ProdutoPbm &p : produtos_) {
            // The 13 columns are compared untrimmed, so a product matches only if its stored code
            // is the same 13 characters. Answer lines without a match are ignored, and with a
            // repeated code only the first product is updated.
            if (p.CodBarras != codigo)
                continue;
            p.VlrBase = pbmValorResposta(linha, 16, 22);
            p.PrFinal = pbmValorResposta(linha, 23, 29);
            p.PrCompra = pbmValorResposta(linha, 30, 36);
            p.IdMPreco = pbmColunas(linha, 44, 44);
            p.VlrRepasse = pbmValorResposta(linha, 44, 50);
            p.MRejeicao = pbmColunas(linha, 52, 53);
            break;
        }
    }
    return true;
}

bool TPbm::ConfirmaVenda(const QString &terminal, const QString &contador)
{
    // The old voucher text goes before the request is sent, so a refusal or time-out cannot leave
    // the previous sale's voucher in its place.
    if (!VinculadoTXT.isEmpty() && QFileInfo::exists(VinculadoTXT) && !QFile::remove(VinculadoTXT))
        throw ErroPbm(QStringLiteral("Não foi possível apagar o arquivo %1.").arg(VinculadoTXT));
    GravaRequisicao(RequisicaoConfirmaVenda(terminal, contador));
    if (!AguardaResposta())
        return false;
    QStringList linhas = linhasResposta();
    if (!linhas.isEmpty())
        linhas.removeFirst();
    // The file's own line ends are dropped and only "@" breaks a line: "AB" and "C@D" on two lines
    // become "ABC" and "D".
    QString vinculado = linhas.join(QString());
    vinculado.replace(QLatin1Char('@'), FimLinhaPbm);
    if (!VinculadoTXT.isEmpty())
        pbmGravaTexto(VinculadoTXT, vinculado);
    return true;
}

void TPbm::CarregaConvenios(QStringList &lista)
{
    const QString cache = ArquivoConvenios.isEmpty() ? programFolder() + ArquivoConveniosPbm : ArquivoConvenios;
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    const std::optional<QString> existente = readLatin1File(cache);
    // The first line of the cache is the day it was written, so the programme is asked again only
    // when that day is not today or the file cannot be read.
    bool atual = existente && splitLines(*existente).value(0) == hoje;
    if (!atual) {
        // When the programme does not accept the opening, the caller's list and the cache stay as
        // they were.
        if (!Inicializa())
            return;
        lista.clear();
        QStringList novo{hoje};
        // Has to be read before Fechamento, whose request deletes this answer file. Columns 3 to
        // 14 give 12 characters, the width of the agreement field in the requests.
        for (const QString &linha : linhasResposta()) {
            if (linha.startsWith(QLatin1String("01")))
                novo << pbmColunas(linha, 3, 14);
        }
        pbmGravaTexto(cache, pbmJunta(novo));
        atual = Fechamento();
    }
    if (!atual)
        return;
    const std::optional<QString> texto = readLatin1File(cache);
    if (!texto)
        throw ErroPbm(QStringLiteral("Não foi possível ler o arquivo %1.").arg(cache));
    lista = splitLines(*texto);
    // Drops the date line, leaving only agreement codes.
    if (!lista.isEmpty())
        lista.removeFirst();
}

} // namespace dolvero::pos
