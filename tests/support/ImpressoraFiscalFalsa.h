#pragma once

#include "pos/servicos/Dispositivos.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dolvero::test {

// A fiscal printer for the tests of the fiscal layer, which answers as a
// printer does: its state moves with the documents it opens and closes, its
// counters (COO, CCF, GNF, CRG, CDC, CRZ, CRO) count them, its sales move its
// grand total, its gross sale and the totals of its rates and fixed
// totalisers. Its clock and movement date are set by the test, as are its
// serial, model and identification. Every command is kept in `comandos`
// (its name, and for some its arguments after a blank, see the .cpp).
//
// Told to: refuse activation (`recusaAtivacao`), fail a command
// (`falhaEm`, its name: it raises as a printer's refusal), demand a Z
// reduction (`estadoAtual = EstadoECF::RequerZ`), or not answer the next
// `semResposta` commands: each then asks OnMsgRetentar (while retentar() is
// on) and goes on when told to try again, and raises when not.
class ImpressoraFiscalFalsa : public pos::ImpressoraFiscal
{
public:
    static const QString Recusa; // "Comando recusado pela impressora"
    static const QString SemResposta; // "Impressora não responde"

    ImpressoraFiscalFalsa();

    // --- What the test sets ---
    bool ativaAgora = true; // starts active, as after a connection
    bool recusaAtivacao = false;
    // Where detecta() finds the printer; empty: it is not found.
    QString portaEncontrada;
    int velocidadeEncontrada = 9600;
    pos::EstadoECF estadoAtual = pos::EstadoECF::Livre;
    QString serie = QStringLiteral("BE0123456789012345");
    QStringList nomesModelos;
    pos::IdentificacaoECF dados;
    int coo = 0;
    int ccf = 0;
    int gnf = 0;
    int crg = 0;
    int cdc = 0;
    int crz = 0;
    int cro = 1;
    // A counter set here is given as this text instead (e.g. blank).
    QString textoCCF;
    Money gt;
    Money bruta;
    QDateTime relogio;
    QDate movimento;
    std::vector<pos::AliquotaECF> taxas;
    Money totalF;
    Money totalI;
    Money totalN;
    Money totalDesc;
    Money totalAcresc;
    Money totalCanc;
    Money totalNF;
    // Commands (by name) that fail.
    QSet<QString> falhaEm;
    int semResposta = 0;
    // Told of every reading the printer answers (its routine's name, e.g.
    // "grandeTotal"), after it is answered: a test may change the printer
    // there (turn it off as a cable pulled out).
    std::function<void(const QString &leitura)> aoLer;

    // --- What the test reads ---
    QStringList comandos;
    QString consumidor; // "documento|nome|endereco" of the last identification
    QString mensagemFechamento; // the closing message of the last coupon
    QStringList relatorio; // the lines of the gerencial reports, in order
    int linhasBuffer = 0;

    // Adds a rate ('T' ICMS) with its total.
    void adicionaAliquota(QChar tipo, Money aliquota, Money total = {});

    // ImpressoraFiscal
    bool ativa() const override { return ativaAgora; }
    QStringList modelos() const override { return nomesModelos; }
    void configura(const QString &modelo, const QString &porta, int velocidade, int timeoutSegundos) override;
    QString porta() const override { return porta_; }
    int velocidade() const override { return velocidade_; }
    void ativar() override;
    void desativar() override;
    bool detecta() override;
    bool retentar() const override { return retentar_; }
    void setRetentar(bool retentar) override { retentar_ = retentar; }
    void setLinhasBuffer(int linhas) override { linhasBuffer = linhas; }
    int linhasEntreCupons() const override { return linhasEntreCupons_; }
    void setLinhasEntreCupons(int linhas) override { linhasEntreCupons_ = linhas; }

    pos::EstadoECF estado() const override;
    QString numeroSerie() const override;
    pos::IdentificacaoECF identificacao() const override;
    QString numeroCOO() const override;
    QString numeroCCF() const override;
    QString numeroGNF() const override;
    QString numeroCRG() const override;
    QString numeroCDC() const override;
    QString numeroCRZ() const override;
    QString numeroCRO() const override;
    Money grandeTotal() const override;
    Money vendaBruta() const override;
    QDateTime dataHora() const override;
    QDate dataMovimento() const override;
    std::vector<pos::AliquotaECF> aliquotas() const override;
    Money totalSubstituicaoTributaria() const override;
    Money totalIsencao() const override;
    Money totalNaoTributado() const override;
    Money totalDescontos() const override;
    Money totalAcrescimos() const override;
    Money totalCancelamentos() const override;
    Money totalNaoFiscal() const override;

    void IdentificaConsumidor(const QString &documento, const QString &nome, const QString &endereco) override;
    void AbreCupom() override;
    void VendeItem(const QString &codigo, const QString &descricao, const QString &aliquota, Quantity quantidade,
                   Money valorUnitario, Money desconto, const QString &unidade) override;
    void SubtotalizaCupom(Money descontoAcrescimo, const QString &mensagem) override;
    void EfetuaPagamento(const QString &formaPagamento, Money valor, const QString &observacao,
                         bool vinculado) override;
    void FechaCupom(const QString &observacao) override;
    void CancelaCupom() override;
    void AbreNaoFiscal(const QString &documento) override;
    void RegistraItemNaoFiscal(const QString &totalizador, Money valor, const QString &observacao) override;
    void SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString &mensagem) override;
    void EfetuaPagamentoNaoFiscal(const QString &formaPagamento, Money valor, const QString &observacao) override;
    void FechaNaoFiscal(const QString &observacao = {}) override;
    void CancelaNaoFiscal() override;
    void NaoFiscalCompleto(const QString &totalizador, Money valor, const QString &formaPagamento,
                           const QString &observacao) override;
    void AbreRelatorioGerencial(int indice) override;
    void LinhaRelatorioGerencial(const QString &linhas) override;
    void RelatorioGerencial(const QStringList &linhas, int vias) override;
    void AbreCupomVinculado(const QString &coo, const QString &formaPagamento, Money valor) override;
    void LinhaCupomVinculado(const QString &linhas) override;
    void FechaRelatorio() override;
    void PulaLinhas(int linhas) override;
    void CortaPapel() override;
    void LeituraX() override;
    void ReducaoZ(const QDateTime &dataHora) override;

private:
    // Records the command and raises when the printer is inactive, told to
    // fail it, or not answering (and not told to try again); `exigido`: the
    // states it is taken in (empty: any).
    void comando(const QString &nome, std::initializer_list<pos::EstadoECF> exigido = {},
                 const QString &argumentos = {});
    // Raises when inactive; then tells aoLer.
    void leitura(const QString &nome) const;
    pos::AliquotaECF *aliquotaDoCodigo(const QString &codigo);
    void soma(const QString &aliquota, Money valor);

    QString porta_ = QStringLiteral("COM1");
    int velocidade_ = 9600;
    bool retentar_ = false;
    int linhasEntreCupons_ = 0;
    // The open (or last) coupon's amounts by rate code, for its cancellation.
    std::vector<std::pair<QString, Money>> itensCupom_;
    Money descontoCupom_;
    bool cupomAberto_ = false;
};

} // namespace dolvero::test
