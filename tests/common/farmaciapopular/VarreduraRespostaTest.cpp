// The reversal's answer (resposta_executarEstorno_um.xml: the answer and one
// medicine, each a multiRef element), cut at every length and with every byte
// changed to each of its 255 other values: each version
// is read exactly as its bytes now say, or refused with its reason. Never a
// part of an answer, never a value that differs from its text.
//
// What "exactly" is comes from outside the reader: a change inside the text
// of a value gives the value its new text says (by the rules of XML and of
// xsd:string and xsd:double, worked out here with the standard library); a
// change anywhere else (markup, names, attributes, blanks between elements)
// either leaves the same answer or refuses it.

#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/farmaciapopular/MensagemSoap.h"
#include "tests/common/farmaciapopular/Fixtures.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

using namespace dolvero;
using namespace dolvero::farmaciapopular;
using namespace dolvero::farmaciapopular::teste;

namespace {

// The answer read from the bytes, or nullopt when refused (with a reason).
std::optional<ConfirmacaoEstornoDTO> le(const QByteArray &bytes, std::string &falha)
{
    try {
        return soap::leResposta<ConfirmacaoEstornoDTO>(bytes, Namespace, QStringLiteral("executarEstorno"));
    } catch (const ErroServicoFP &erro) {
        if (erro.tipo() != ErroServicoFP::Tipo::RespostaInvalida || erro.motivo().trimmed().isEmpty())
            falha = std::string("refused without its reason: ") + erro.what();
        return std::nullopt;
    }
}

// The text of an element as XML gives it: nullopt when the bytes cannot be
// the content of a simple element.
std::optional<QString> textoXml(const QByteArray &bytes)
{
    if (bytes.contains('<') || bytes.contains('&'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    for (QChar c : texto)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return std::nullopt;
    texto.replace(u'\r', u'\n');
    return texto;
}

// An xsd:double text in ten-thousandths, by strtod.
std::optional<int64_t> numeroXsd(const QString &texto)
{
    static const std::regex Double(R"(^[ \t\n]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n]*$)");
    const std::string s = texto.toStdString();
    if (!std::regex_match(s, Double))
        return std::nullopt;
    const double valor = std::strtod(s.c_str(), nullptr) * 10000.0;
    if (!(std::fabs(valor) < 9.2e18))
        return std::nullopt;
    return std::llround(valor);
}

template <class C, class T>
T tipoDoMembro(T C::*);

// The answer with the value of one element replaced by its changed text;
// nullopt when the text is no value of the element's type.
template <class Classe>
std::optional<Classe> comTexto(Classe classe, const QByteArray &nome, const QByteArray &bytes)
{
    bool valido = false;
    const std::optional<QString> texto = textoXml(bytes);
    Classe::campos([&](const char *campo, auto membro) {
        using Tipo = decltype(tipoDoMembro(membro));
        if (nome != campo || !texto)
            return;
        if constexpr (std::is_same_v<Tipo, QString>) {
            classe.*membro = *texto;
            valido = true;
        } else if constexpr (std::is_same_v<Tipo, QuantidadeFP> || std::is_same_v<Tipo, Money>) {
            if (const auto numero = numeroXsd(*texto)) {
                classe.*membro = Tipo::fromRaw(*numero);
                valido = true;
            }
        }
    });
    return valido ? std::optional<Classe>(classe) : std::nullopt;
}

// Where the text of a value stands in the fixture, and whose it is.
struct Folha
{
    qsizetype fimDoNome; // the blank after the element's name in its start tag (-1: none)
    qsizetype inicio, fim;
    QByteArray nome;
    int medicamento; // -1: of the answer itself
};

class Varredura : public ::testing::Test
{
protected:
    Varredura()
    {
        // Latin-1 keeps one character per byte: the offsets are the bytes'.
        const QString texto = QString::fromLatin1(valido);
        const qsizetype id1 = valido.indexOf("id=\"id1\"");
        static const QRegularExpression Elemento(QStringLiteral(R"(<([A-Za-z]+)( [^<>]*)?>([^<]*)</\1>)"));
        for (auto it = Elemento.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            const qsizetype inicio = m.capturedStart(3);
            folhas.push_back({m.capturedStart(2), inicio, m.capturedEnd(3), m.captured(1).toLatin1(),
                              inicio > id1 ? 0 : -1});
        }
    }

    // What the bytes changed at `posicao` must read as; nullopt: refused.
    // Outside the values: the same answer, or refused (`mesmoOuRecusa`).
    std::optional<ConfirmacaoEstornoDTO> esperado(const QByteArray &alterado, qsizetype posicao, bool &mesmoOuRecusa) const
    {
        mesmoOuRecusa = false;
        for (const Folha &f : folhas) {
            // A start tag closed right after its name (or the blank after it)
            // leaves its attributes as text.
            const bool tagFechada =
                f.fimDoNome >= 0 && (posicao == f.fimDoNome || posicao == f.fimDoNome + 1) && alterado[posicao] == '>';
            if (!tagFechada && (posicao < f.inicio || posicao >= f.fim))
                continue;
            const qsizetype inicio = tagFechada ? posicao + 1 : f.inicio;
            const QByteArray texto = alterado.mid(inicio, f.fim - inicio);
            ConfirmacaoEstornoDTO resposta = original;
            if (f.medicamento < 0)
                return comTexto(resposta, f.nome, texto);
            const auto medicamento = comTexto(resposta.arrMedicamentoDTO[f.medicamento], f.nome, texto);
            if (!medicamento)
                return std::nullopt;
            resposta.arrMedicamentoDTO[f.medicamento] = *medicamento;
            return resposta;
        }
        mesmoOuRecusa = true;
        return original;
    }

    const QByteArray valido = fixture(QStringLiteral("resposta_executarEstorno_um.xml"));
    const ConfirmacaoEstornoDTO original = [] {
        ConfirmacaoEstornoDTO r = respostaEstorno();
        r.arrMedicamentoDTO.resize(1);
        r.arrMedicamentoDTO[0].inAutorizacaoEstorno = QStringLiteral("Estorno de 30 unidades, não 60");
        return r;
    }();
    std::vector<Folha> folhas;
};

TEST_F(Varredura, TheAnswerCutAtAnyLengthIsRefusedUntilItsEnvelopeIsWhole)
{
    std::string falha;
    ASSERT_EQ(le(valido, falha), original);
    const qsizetype fimEnvelope = valido.indexOf("</soapenv:Envelope>") + qsizetype(strlen("</soapenv:Envelope>"));
    for (qsizetype tamanho = 0; tamanho < valido.size(); ++tamanho) {
        const auto lido = le(valido.left(tamanho), falha);
        ASSERT_TRUE(falha.empty()) << "cut at " << tamanho << ": " << falha;
        if (tamanho < fimEnvelope)
            ASSERT_FALSE(lido) << "cut at " << tamanho << " read as " << descreve(*lido).toStdString();
        else
            ASSERT_EQ(lido, original) << "cut at " << tamanho;
    }
}

TEST_F(Varredura, EveryChangedByteReadsAsItsNewTextSaysOrIsRefused)
{
    ASSERT_EQ(folhas.size(), 18u); // three of the answer, fifteen of the medicine (one is nil)
    std::atomic<int> lidos{0}, mesmos{0}, recusados{0};
    std::mutex trava;
    std::vector<std::string> falhas;
    const auto parte = [&](qsizetype de, qsizetype ate) {
        std::string falha;
        for (qsizetype i = de; i < ate; ++i) {
            for (int valor = 0; valor < 256; ++valor) {
                if (char(valor) == valido[i])
                    continue;
                QByteArray alterado = valido;
                alterado[i] = char(valor);
                bool mesmoOuRecusa = false;
                const auto deve = esperado(alterado, i, mesmoOuRecusa);
                const auto lido = le(alterado, falha);
                const bool certo = falha.empty() && (lido ? (deve && *lido == *deve) : (mesmoOuRecusa || !deve));
                if (!certo) {
                    const std::lock_guard<std::mutex> guarda(trava);
                    if (falhas.size() < 10)
                        falhas.push_back("byte " + std::to_string(i) + " = " + std::to_string(valor) + ": " +
                                         (lido ? "read " + descreve(*lido).toStdString() : "refused") +
                                         (deve ? "; expected " + descreve(*deve).toStdString() : "; expected a refusal") +
                                         falha);
                    falha.clear();
                }
                (lido ? (lido == original ? mesmos : lidos) : recusados)++;
            }
        }
    };
    const int linhas = 4;
    std::vector<std::thread> trabalhos;
    for (int t = 0; t < linhas; ++t)
        trabalhos.emplace_back(parte, valido.size() * t / linhas, valido.size() * (t + 1) / linhas);
    for (std::thread &t : trabalhos)
        t.join();
    for (const std::string &f : falhas)
        ADD_FAILURE() << f;
    // Changed values were read, some changes left the same answer, most were refused.
    EXPECT_GT(lidos.load(), 1000);
    EXPECT_GT(mesmos.load(), 100);
    EXPECT_GT(recusados.load(), 400000);
    std::printf("read with a changed value: %d, read the same: %d, refused: %d\n", lidos.load(), mesmos.load(),
                recusados.load());
}

} // namespace
