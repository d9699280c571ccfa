// A checkout for the tests of several terminals selling at once, each a
// process of its own: it registers the items of seeded random sales and
// records them through the checkout's own routines (RegistroItem, as ENTER
// in the entry field runs it, and GravacaoVenda, as page-2 ENTER runs it),
// as fast as it can.
//
//   terminal_de_vendas --banco PATH [--servidor HOST] --caixa N --vendas N --semente S
//                      --produtos CODE,CODE,...
//
// Each sale has 1 to 5 distinct products of the list, 1 to 3 of each,
// registered in the terminal's own order of the list (a shuffle of it drawn
// from the seed), paid in cash. What it did goes to standard output, one
// line each:
//   VENDA <sale number> <document number> <items> <total in cents> <recording microseconds> <tries>
//   MENSAGEM <text of a message box the terminal showed>
//   FALHA <what could not be done>
// and it ends with status 0 when every sale was recorded without a message.

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Wait.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/GravacaoVenda.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/RegistroItem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

QTextStream &saida()
{
    static QTextStream stream(stdout);
    return stream;
}

void escreve(const QString &linha)
{
    saida() << linha << '\n';
    saida().flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser linha;
    for (const char *opcao : {"banco", "servidor", "caixa", "vendas", "semente", "produtos"})
        linha.addOption(QCommandLineOption(QString::fromLatin1(opcao), {}, QStringLiteral("valor")));
    linha.process(app);
    const int caixa = linha.value(QStringLiteral("caixa")).toInt();
    const int vendas = linha.value(QStringLiteral("vendas")).toInt();
    std::mt19937 sorteio(linha.value(QStringLiteral("semente")).toUInt());
    QStringList produtos = linha.value(QStringLiteral("produtos")).split(u',', Qt::SkipEmptyParts);
    if (caixa <= 0 || vendas <= 0 || produtos.isEmpty()) {
        escreve(QStringLiteral("FALHA argumentos"));
        return 2;
    }
    // The terminal's own order of the products.
    std::shuffle(produtos.begin(), produtos.end(), sorteio);

    // Every message box is a failure of the terminal; the lost tries are
    // counted at their pause, which is waited for real.
    int mensagens = 0;
    DialogHost::ScopedAnswers respostas([&](const MessageRequest &pedido) {
        escreve(QStringLiteral("MENSAGEM ") + QString(pedido.text).replace(u'\n', u' '));
        ++mensagens;
        return pedido.buttons.front();
    });
    int pausas = 0;
    Wait::setPauser([&](int ms) {
        ++pausas;
        QThread::msleep(static_cast<unsigned long>(ms));
    });

    QTemporaryDir pasta;
    TDatacliente dm(pasta.path());
    dm.ParametrosIBDolvero.server = linha.value(QStringLiteral("servidor"));
    dm.ParametrosIBDolvero.path = linha.value(QStringLiteral("banco"));
    try {
        dm.Conecta();
        dm.TBPadrao.abre();
        dm.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(caixa));
        dm.TBAuxVendas.abre();
    } catch (const std::exception &erro) {
        escreve(QStringLiteral("FALHA conexao ") + exceptionText(erro));
        return 2;
    }
    Transacao transacaoItem(dm.IBDolvero, QStringLiteral("IBTCadastraItem"), fb::TransactionOptions::readWrite(), false);
    Consulta procItem(dm.IBDolvero, transacaoItem, QStringLiteral("ProcCadastraItem"), ComandoCadastraItem());
    RegistroItem itens(dm, procItem);
    GravacaoVenda gravacao(dm);
    const std::optional<int> sessao = gravacao.sessaoAberta(caixa);
    if (!sessao) {
        escreve(QStringLiteral("FALHA sem sessao de caixa"));
        return 2;
    }

    int falhas = 0;
    for (int venda = 0; venda < vendas; ++venda) {
        std::vector<int> escolhidos(std::size_t(produtos.size()));
        std::iota(escolhidos.begin(), escolhidos.end(), 0);
        std::shuffle(escolhidos.begin(), escolhidos.end(), sorteio);
        escolhidos.resize(std::uniform_int_distribution<std::size_t>(1, 5)(sorteio));
        std::sort(escolhidos.begin(), escolhidos.end());

        VendaAtual atual;
        atual.caixa = caixa;
        Money total;
        bool registrada = true;
        for (int indice : escolhidos) {
            const int quantidade = std::uniform_int_distribution<int>(1, 3)(sorteio);
            Money descontoItem = ItemNaVenda::Nenhum;
            const RegistroItem::Resultado resultado =
                itens.registra({Quantity::fromRaw(1000 * quantidade), produtos[indice]}, atual, descontoItem);
            if (resultado.situacao != RegistroItem::Situacao::Registrado) {
                escreve(QStringLiteral("FALHA item %1 %2").arg(produtos[indice], resultado.mensagem));
                registrada = false;
                break;
            }
            total += resultado.valorTotal;
            ++atual.item;
        }
        if (!registrada) {
            ++falhas;
            break;
        }

        DadosVenda dados;
        dados.caixa = caixa;
        dados.codigoAtendente = 1;
        dados.valorDinheiro = total;
        dados.idSessao = sessao;
        const int pausasAntes = pausas;
        const auto inicio = std::chrono::steady_clock::now();
        const std::optional<VendaGravada> gravada = gravacao.gravaVendaVista(dados);
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inicio).count();
        if (!gravada) {
            escreve(QStringLiteral("FALHA venda %1").arg(venda));
            ++falhas;
            break;
        }
        escreve(QStringLiteral("VENDA %1 %2 %3 %4 %5 %6")
                    .arg(gravada->codigoVenda)
                    .arg(gravada->numeroCoo)
                    .arg(escolhidos.size())
                    .arg(total.raw() / 100)
                    .arg(micros)
                    .arg(1 + pausas - pausasAntes));
    }
    dm.Desconecta();
    return falhas == 0 && mensagens == 0 ? 0 : 1;
}
