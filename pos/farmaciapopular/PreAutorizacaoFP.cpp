/*
 * Sends the order to the service and turns the answer into a memo for the operator, totals and
 * rows to be recorded. The order counts packages while the service counts units, so quantities are
 * multiplied by the package size on the way out and divided by it on the way back. The answer's
 * medicines are matched to the order by product code, and the answer's status decides between the
 * refusal memo and the receipt layout. Nothing is stored here: the caller gets the rows in the
 * result.
 */
#include "pos/farmaciapopular/PreAutorizacaoFP.h"

#include "common/processo/Clock.h"
#include "common/texto/SaleScreenText.h"

#include <algorithm>

namespace dolvero::pos {

using namespace farmaciapopular;
using namespace text::salescreen;

namespace {

// Gives the first item with the code, or an empty name when the answer brings a code the order
// does not have.
QString nomeNoPedidoFP(const PedidoPreAutorizacaoFP &pedido, const QString &codigo)
{
    for (const ItemPedidoFP &item : pedido.itens) {
        if (item.codigoProduto == codigo)
            return item.produto;
    }
    return {};
}

// The pointer leads into pedido.itens, so it holds only while that vector is unchanged; null means
// the code is not in the order.
const ItemPedidoFP *itemNoPedidoFP(const PedidoPreAutorizacaoFP &pedido, const QString &codigo)
{
    for (const ItemPedidoFP &item : pedido.itens) {
        if (item.codigoProduto == codigo)
            return &item;
    }
    return nullptr;
}

// Turns units back into packages: 60 units at 30 a package give 2. A package size of zero or less
// returns the units as they are, which also avoids dividing by zero.
QuantidadeFP pacotesFP(const QuantidadeFP &unidades, const QuantidadeFP &porEmbalagem)
{
    if (porEmbalagem <= QuantidadeFP())
        return unidades;
    return unidades.divided(porEmbalagem, Rounding::HalfAwayFromZero);
}

} // namespace

ResultadoPreAutorizacaoFP PreAutorizacaoFarmaciaPopular(const ServicoSolicitacaoWS &servico,
                                                        const CredenciaisFP &credenciais,
                                                        const PedidoPreAutorizacaoFP &pedido, const EmpresaFP &empresa)
{
    UsuarioFarmaciaDTO usuario;
    usuario.usuarioFarmacia = credenciais.login;
    usuario.senhaFarmacia = credenciais.senha;
    usuario.usuarioVendedor = credenciais.usuarioVendedor;
    usuario.senhaVendedor = credenciais.senhaVendedor;

    SolicitacaoDTO solicitacao;
    for (const ItemPedidoFP &item : pedido.itens) {
        MedicamentoDTO m;
        m.coCodigoBarra = item.codigoProduto;
        // The package count is first brought to QuantidadeFP's own scale, then multiplied by the
        // package size: 2 packages of 30 ask for 60 units.
        m.qtSolicitada = QuantidadeFP::fromScaled(item.quantidade.raw(), Quantity::Decimals, Rounding::HalfAwayFromZero)
                             .multiplied(item.quantidadeEmbalagem, Rounding::HalfAwayFromZero);
        m.vlPrecoVenda = item.valorUnitario;
        m.qtPrescrita = item.quantidadeDiaria;
        solicitacao.arrMedicamentoDTO.push_back(m);
    }
    solicitacao.coSolicitacaoFarmacia = QString::number(pedido.solicitacao);
    solicitacao.nuCnpj = pedido.cnpjDigitos;
    solicitacao.nuCpf = pedido.cpfDigitos;
    solicitacao.nuCrm = pedido.crmDigitos;
    solicitacao.sgUfCrm = pedido.uf;
    // The service's field holds a date and time, so the prescription's date is sent as midnight.
    solicitacao.dtEmissaoReceita = QDateTime(pedido.dataPrescricao, QTime(0, 0));
    solicitacao.dnaEstacao = pedido.dnaEstacao;

    // An error raised here leaves the function before any result is built.
    const AutorizacaoDTO resposta = servico.executarSolicitacao(solicitacao, usuario);
    ResultadoPreAutorizacaoFP r;
    // Read once, so that the dates and times in the memo agree with each other even if the clock
    // passes a minute or midnight meanwhile.
    const QDateTime agora = Clock::now();
    // The answer can differ in length from the order; this limits how many of its medicines are
    // read, while the order's item is found by code and not by position.
    const std::size_t pares = std::min(pedido.itens.size(), resposta.arrMedicamentoDTO.size());

    // A refusal returns from inside this block, so its totals and rows stay as they were created
    // and the caller has nothing to record.
    if (resposta.inAutorizacaoSolicitacao != QLatin1String("00S")
        && resposta.inAutorizacaoSolicitacao != QLatin1String("01S")) {
        r.resultado = QStringLiteral("ERRO");
        r.linhas << resposta.descMensagemErro << QString()
                 << QStringLiteral("NUMERO DA SOLICITACAO: ") + resposta.coSolicitacaoFarmacia
                 << QStringLiteral("DATA: ") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("     HORA: ")
                        + agora.toString(QStringLiteral("HH:mm"))
                 << QString();
        for (std::size_t i = 0; i < pares; ++i) {
            const MedicamentoDTO &m = resposta.arrMedicamentoDTO[i];
            r.linhas << m.coCodigoBarra + QStringLiteral(" - ") + nomeNoPedidoFP(pedido, m.coCodigoBarra)
                     << m.inAutorizacaoMedicamento << QString();
        }
        return r;
    }

    // Three blanks of margin and 90 dashes, matching the 90 columns the title is centred in.
    const QString d = QStringLiteral("   ") + Replicate(u"-", 90);
    // The date and the time keep the memo's margin in front of their 14 columns.
    r.linhas << QStringLiteral("   ") + ajustaespaco(agora.toString(QStringLiteral("dd/MM/yyyy")), 14)
                    + ajustaespaco(empresa.nome, 32) + ajustaespaco(empresa.endereco, 29)
                    + ajustaespaco(empresa.telefone, 15)
             << QStringLiteral("   ") + ajustaespaco(agora.toString(QStringLiteral("HH:mm:ss")), 14)
                    + ajustaespaco(empresa.bairro, 28) + ajustaespaco(empresa.cidade, 28)
                    + ajustaespaco(empresa.estado, 10) + ajustaespaco(empresa.cep, 9)
             << d << CentralizaTexto(u"PROGRAMA FARMÁCIA POPULAR - GOVERNO DO BRASIL", 90) << d
             << QStringLiteral("   ") + resposta.descMensagemErro.toUpper()
             << QStringLiteral("   DATA: ") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("     HORA: ")
                    + agora.toString(QStringLiteral("HH:mm"))
             << QStringLiteral("   NUMERO DA SOLICITAÇÃO: ") + resposta.coSolicitacaoFarmacia
             << QStringLiteral("   NUMERO DA AUTORIZAÇÃO: ") + resposta.nuAutorizacao
             << QStringLiteral("   PACIENTE: ") + resposta.noPessoa << d;
    for (std::size_t i = 0; i < pares; ++i) {
        const MedicamentoDTO &m = resposta.arrMedicamentoDTO[i];
        const ItemPedidoFP *item = itemNoPedidoFP(pedido, m.coCodigoBarra);
        // A medicine that is not in the order gets a zero package size, so pacotesFP shows its
        // quantities in units.
        const QuantidadeFP porEmbalagem = item ? item->quantidadeEmbalagem : QuantidadeFP();
        const Money governo = m.vlPrecoSubsidiadoMS;
        const Money paciente = m.vlPrecoSubsidiadoPaciente;
        r.linhas << QStringLiteral("   ") + m.coCodigoBarra + QStringLiteral(" - ") + (item ? item->produto : QString())
                 << QStringLiteral("   ") + m.inAutorizacaoMedicamento
                 << QStringLiteral("   Quant.Solicitada: ")
                        + ajustanumero(pacotesFP(m.qtSolicitada, porEmbalagem).format(3), 12, 8)
                 << QStringLiteral("   Quant.Autorizada: ")
                        + ajustanumero(pacotesFP(m.qtAutorizada, porEmbalagem).format(3), 12, 8)
                        + QStringLiteral("            Vl.Governo: ") + ajustanumero(governo.format(2), 12, 8)
                        + QStringLiteral("Vl.Paciente: ") + ajustanumero(paciente.format(2), 12, 8)
                 << QString();
        // Compares just the first four characters, so a status with text after "00SM" still
        // counts. Medicines with another status appear in the memo but produce no row.
        if (m.inAutorizacaoMedicamento.left(4) == QLatin1String("00SM")) {
            LinhaPreAutorizacaoFP linha;
            linha.nomePaciente = resposta.noPessoa;
            // The row takes the CPF and the CRM as text, whereas the service was sent their digits
            // alone.
            linha.cpfPaciente = pedido.cpfTexto;
            linha.dataPrescricao = pedido.dataPrescricao;
            linha.crm = pedido.crmTexto;
            linha.estadoCrm = pedido.uf;
            linha.solicitacao = pedido.solicitacao;
            linha.autorizacao = resposta.nuAutorizacao;
            // Without a matching item, the row keeps the answer's code and an empty description.
            linha.codigoProduto = item ? item->codigoProduto : m.coCodigoBarra;
            linha.descricao = item ? item->produto : QString();
            // What is recorded is the quantity authorised, not the one asked for. It is kept in
            // units here and in packages in quantidadeIntegral: 60 units at 30 a package are
            // stored as 60 and 2.
            linha.quantidade = m.qtAutorizada;
            linha.valorUnitarioPaciente = paciente;
            linha.valorUnitarioGoverno = governo;
            linha.quantidadeDiaria = m.qtPrescrita;
            linha.quantidadeIntegral = pacotesFP(m.qtAutorizada, porEmbalagem);
            linha.usuarioVendedor = credenciais.usuarioVendedor;
            linha.senhaVendedor = credenciais.senhaVendedor;
            r.registros.push_back(linha);
        }
        // Added outside the "00SM" test, so the totals cover the same medicines as the memo and
        // can differ from a sum over registros. The values are added as the service gives them,
        // with no multiplication by quantity.
        r.totalGoverno += governo;
        r.totalPaciente += paciente;
    }
    r.linhas << d
             << QStringLiteral("   Valor Total a ser pago pelo Governo:  ") + ajustanumero(r.totalGoverno.format(2), 15, 12)
             << QStringLiteral("   Valor Total a ser pago pelo Paciente: ")
                    + ajustanumero(r.totalPaciente.format(2), 15, 12)
             << d;
    // Set last, once the memo, the totals and the rows are complete.
    r.resultado = QStringLiteral("OK");
    return r;
}

} // namespace dolvero::pos
