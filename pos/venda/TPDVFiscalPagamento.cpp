// The fiscal module's payments and documents (tag 2): the open sale printed
// as a pre-sale document, the receipt of instalments as a gerencial report
// and the sale's payments on its coupon. Nothing in the program calls them:
// they run only from the fiscal module's paths.

#include "pos/venda/TPDV.h"

#include "common/texto/TextLayout.h"
#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/venda/Comprovante.h"

#include <QLabel>
#include <QScopeGuard>

namespace dolvero::pos {

namespace {

// The rows of a statement of the fiscal payments, read whole.
std::vector<fb::Row> leFiscalPagamento(TDatacliente &dm, const QString &selecao, const QString &parametro,
                                       const fb::Value &valor)
{
    Consulta consulta(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBFiscalPagamento"), selecao, {}, {}, nullptr);
    consulta.defineTransacaoLeitura(dm.IB_TransPrincipal);
    if (!parametro.isEmpty())
        consulta.parametro(parametro, valor);
    std::vector<fb::Row> linhas;
    consulta.percorre([&linhas](const fb::Row &linha) { linhas.push_back(linha); });
    return linhas;
}

} // namespace

bool TPDV::ImprimeOrcamentoECF()
{
    const auto fim = qScopeGuard([this] { dm_.FimImpressao(); });
    try {
        dm_.AguardaImpressao(QStringLiteral("Aguarde... Imprimindo Dados!!!"), 1);
        const std::vector<fb::Row> linhas = leFiscalPagamento(
            dm_,
            QStringLiteral("SELECT CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, VALORUNITARIO, DESCONTO, VALORTOTAL, "
                           "TRIBUTACAO, ALIQUOTA FROM AUXVENDAS WHERE CAIXA = :CAIXA AND COALESCE(CANCELADO, 'N') = 'N' "
                           "ORDER BY ITEM"),
            QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
        if (linhas.empty() || !dm_.VerificaECF(false))
            return false;
        // A number of its own, never given to a pre-sale.
        const std::vector<fb::Row> gerador = leFiscalPagamento(
            dm_, QStringLiteral("SELECT GEN_ID(GEN_PREVENDA_ID, 1) AS NUMERO FROM RDB$DATABASE"), {}, {});
        const std::int64_t numero = gerador.front().integer(QStringLiteral("NUMERO")).value_or(0);

        AbreCupomECF(dm_);
        VendeItensPreVenda(linhas);
        Money total;
        for (const fb::Row &linha : linhas)
            total += linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
        if (dm_.ECF->estado() == EstadoECF::Venda)
            SubtotalizaCupomECF(dm_, Money(), QString());
        RegistraPagamentoECF(dm_, FormaPagamentoDinheiro, total, QString(), false);
        FechaCupomECF(dm_, QStringLiteral("MD5: ") + Identificacao.md5 + QStringLiteral("\nPV")
                               + text::Preenchezerosnumerointeiro(numero, 10));

        dm_.AguardaImpressao(QStringLiteral("Aguarde... Cancelando o cupom!!!"), 1);
        CancelaCupomECF(dm_);
        const QuadroVenda q = quadro();
        return GravaCupomCanceladoPreVenda(q.le(QuadroVenda::DocCliente), q.le(QuadroVenda::NomeCliente), 0, false);
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TPDV::ComprovanteFiscalRecebimento()
{
    try {
        // The balance still open after the payment, on the server's day.
        const std::vector<fb::Row> debito = leFiscalPagamento(
            dm_,
            QStringLiteral("SELECT D.SOMAVALOR, D.SOMAMULTA, CURRENT_DATE AS DATA FROM "
                           "PROC_RETORNADEBITOCLIENTE(:CODIGOCLIENTE, CURRENT_DATE) D"),
            QStringLiteral("CODIGOCLIENTE"), std::int64_t(ClienteRecebimento));
        Money saldo;
        QDate dia = QDate::currentDate();
        if (!debito.empty()) {
            const fb::Row &linha = debito.front();
            saldo = linha.money(QStringLiteral("SOMAVALOR")).value_or(Money())
                    + linha.money(QStringLiteral("SOMAMULTA")).value_or(Money());
            dia = linha.date(QStringLiteral("DATA")).value_or(dia);
        }
        dm_.TBPadrao.abre();
        const DadosEmpresa empresa = DadosEmpresa::daLinha(dm_.TBPadrao.linhaAtual());
        const QStringList linhas{
            empresa.nome,
            empresa.endereco + QStringLiteral(" - ") + empresa.bairro,
            empresa.cidade + QStringLiteral(" - ") + empresa.estado,
            QStringLiteral("C.N.P.J.: ") + empresa.cgc,
            QStringLiteral("I.E.: ") + empresa.inscricaoEstadual,
            QStringLiteral("NAO E DOCUMENTO FISCAL"),
            QStringLiteral("COMPROVANTE DE PAGAMENTO"),
            QStringLiteral("CLIENTE: ") + Label6->text(),
            QStringLiteral("DATA DO PAGAMENTO: ") + dia.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("VALOR DO PAGAMENTO: ") + ValorRecebimento.formatCurrency(),
            QStringLiteral("SALDO RESTANTE: ") + saldo.formatCurrency(),
            QStringLiteral("MUITO OBRIGADO!!!"),
        };
        return RelatorioGerencialECF(dm_, linhas, 1);
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TPDV::EfetuaPagamentoECF()
{
    QuadroVenda q = quadro();
    try {
        const QString status = q.le(QuadroVenda::StatusVenda);
        if (status.startsWith(QStringLiteral("Recebimento")))
            return NaoFiscalCompletoECF(dm_, TotalizadorRecebimento, ValorRecebimento, FormaPagamentoDinheiro,
                                        QString());

        // A coupon still taking items is totalled first: payments go after it.
        if (dm_.ECF->estado() == EstadoECF::Venda)
            SubtotalizaCupomECF(dm_, Money(), QString());
        // Each kind's key is set as soon as the printer took it, so that a
        // second call after a failure never pays a kind twice.
        const auto paga = [this, &q](const QuadroVenda::ChaveLogica &chave, const QString &forma, Money valor) {
            if (valor <= Money() || q.le(chave))
                return;
            RegistraPagamentoECF(dm_, forma, valor, QString(), false);
            q.grava(chave, true);
        };
        if (status == QStringLiteral("Prazo"))
            paga(QuadroVenda::EfetuouPagamentoCrediario, FormaPagamentoCrediario, TotalVenda - ValorEntrada);
        if (q.le(QuadroVenda::FarmaciaPopular))
            paga(QuadroVenda::EfetuouPagamentoFP, FormaPagamentoFP, q.le(QuadroVenda::FPTotalGoverno));
        paga(QuadroVenda::EfetuouPagamentoDinheiro, FormaPagamentoDinheiro, q.le(QuadroVenda::ValorDinheiro));
        paga(QuadroVenda::EfetuouPagamentoCheque, FormaPagamentoCheque, TotalCheques);
        // While card transactions are pending at the card-payment client the
        // cards are left to it, and so is the coupon's closing.
        if (dm_.TEF && NumeroTransacoesTEF() > 0)
            return true;
        paga(QuadroVenda::EfetuouPagamentoCartao, FormaPagamentoCartao, TotalCartoes);
        return FechaCupomECF(dm_, QStringLiteral("MD5: ") + Identificacao.md5);
    } catch (const std::exception &e) {
        dm_.MensagemErro(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace dolvero::pos
