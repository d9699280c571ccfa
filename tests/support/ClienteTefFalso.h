#pragma once

#include "pos/servicos/Dispositivos.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace dolvero::test {

// A card-payment client for the tests of the TEF module, which answers as a
// manager does: CRT, CHQ and ADM are approved or refused as the test scripts
// them (`respostas`, taken one per transaction; none scripted: approved for
// the amount asked, network "REDECARD", NSU "000001", "000002", ...), and an
// approved CRT or CHQ becomes the current response and joins the pending
// ones. While a transaction runs, it is busy and raises, in order, the
// events of `roteiro` (each a step the test writes with the raising helpers
// below: notices, questions, menus, fields, printer commands, waits with
// seconds left). Every call is kept in `chamadas` with its arguments.
class ClienteTefFalso : public pos::ClienteTef
{
public:
    struct Resposta
    {
        bool aprova = true;
        std::optional<Money> valor; // the approved amount; none: the amount asked
        QString rede = QStringLiteral("REDECARD");
        QString nsu;                // empty: the next of a counter
    };

    // --- What the test sets ---
    std::deque<Resposta> respostas;
    std::vector<std::function<void()>> roteiro; // run (and emptied) by the next transaction
    bool ocupadoAgora = false;
    bool bloqueados = false;
    std::vector<pos::RespostaTef> pendentes;

    // --- What the test reads ---
    // "CRT 60,00|forma|documento|moeda", "CHQ 30,00|forma|documento|cmc7|pessoa|doc|dd/MM/yyyy|banco|agência|
    // dc|conta|dc|cheque|dc|compensação", "ADM 4", "Cancelar 2" (pending count), "RestauraFoco",
    // "Desbloqueia".
    QStringList chamadas;
    // The kind each transaction ran under, in order.
    std::vector<int> tipos;

    // Raising the events (as the manager does while it works); each returns
    // what the handler answered.
    bool aguardaResp(const QString &arquivo, int segundos);
    int exibeMsg(int operacao, const QString &mensagem);
    int comandaECF(int operacao);
    int comandaECFPagamento(const QString &indice, Money valor);
    int comandaECFAbreVinculado(const QString &coo, const QString &indice, Money valor);
    int comandaECFImprimeVia(int relatorio, int via, const QStringList &imagem);
    QString infoECF(int informacao);
    // The chosen item (unchanged: -1) and back, through the menu event.
    std::pair<int, bool> exibeMenu(const QString &titulo, const QStringList &opcoes);
    struct Campo
    {
        QString resposta;
        bool digitado = false;
        bool voltar = false;
    };
    Campo obtemCampo(const QString &titulo, int minimo, int maximo, int tipoCampo, int operacao,
                     const QString &respostaAntes = {});
    bool limpaTeclado();
    bool bloqueiaMouseTeclado(bool bloqueia);
    void confirmaTransacoes();

    // ClienteTef
    bool ativo() const override { return true; }
    int tipo() const override { return tipo_; }
    void setTipo(int tipo) override { tipo_ = tipo; }
    const pos::ConfiguracaoTef &configuracao() const override { return configuracao_; }
    void configura(const pos::ConfiguracaoTef &configuracao) override { configuracao_ = configuracao; }
    bool CRT(Money valor, const QString &formaPagamento, const QString &documentoVinculado, int moeda) override;
    bool CHQ(Money valor, const QString &formaPagamento, const QString &documentoVinculado,
             const pos::ConsultaChequeTef &cheque) override;
    bool ADM(int tipo) override;
    bool ocupado() const override { return ocupadoAgora; }
    bool multiplosCartoes() const override { return multiplos_; }
    void setMultiplosCartoes(bool multiplos) override;
    std::vector<pos::RespostaTef> respostasPendentes() const override { return pendentes; }
    pos::RespostaTef respostaAtual() const override { return atual_; }
    void CancelarTransacoesPendentes() override;
    bool mouseTecladoBloqueados() const override { return bloqueados; }
    void desbloqueiaMouseTeclado() override;
    void RestauraFocoAplicacao() override;

private:
    // A request's run: its kind kept, the script's steps played while busy,
    // then the next answer taken (an approval when none is left).
    Resposta atende();
    // Runs the script busy, then answers the transaction of that amount.
    bool transacao(Money pedido);

    int tipo_ = int(pos::TipoTef::Dial);
    bool multiplos_ = false;
    int proximoNsu_ = 1;
    pos::RespostaTef atual_;
    pos::ConfiguracaoTef configuracao_;
};

} // namespace dolvero::test
