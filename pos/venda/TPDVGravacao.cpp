// ENTER on the sale screen's last page: the sale or receipt is recorded
// through its procedure, its receipt printed as often as the operator asks,
// and the screen made ready for the next sale.

#include "pos/venda/TPDV.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/dados/TDatacliente.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/Comprovante.h"
#include "pos/venda/GravacaoVenda.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dolvero::pos {

namespace {

constexpr int AvancosComprovante = 7;

// The customer's code at the start of the sale screen's customer text ("12 - MARIA").
int codigoDoRotulo(const QString &cliente)
{
    // A text without the separator is taken whole, so "Nenhum" gives 0, as does anything else that
    // is not a number, while "12 - MARIA" gives 12.
    return cliente.section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
}

} // namespace

// Label31 works as the latch of the recording: shown means ready, hidden means under way. The text
// of Label8 picks the routine that records, and a text matching none of the four kinds records
// nothing and leaves the screen as it is. Only a recorded sale or receipt goes on to the message,
// the clearing and the checks that may close the screen.
void TPDV::GravaVenda()
{
    // Keys typed while the sale was being closed are not meant for the next one.
    LimpaBuffer();
    QCoreApplication::processEvents();
    if (Label31->isHidden())
        return; // a second ENTER: the sale is being recorded already
    // The latch has to drop before events are processed again: an ENTER handled inside that call
    // re-enters this method, finds Label31 hidden and returns.
    Label31->hide();
    QCoreApplication::processEvents();

    // The seller is settled before anything is recorded, because dadosDaVenda copies
    // CodigoAtendente and the printed receipt takes LinhaVendedor.
    EscolheVendedor();

    const QString tipo = Label8->text();
    bool gravou = false;
    if (tipo == VendaAVista)
        gravou = GravaVendaVista();
    else if (tipo == VendaAPrazo)
        gravou = GravaVendaPrazo();
    else if (tipo == Recebimento)
        gravou = GravaRecebimento();
    else if (tipo == Convenio)
        gravou = GravaConvenio();
    // A sale or receipt that was not recorded stays as it is: page 2 without
    // the confirmation bar, and ESC goes back to the payment.
    if (!gravou)
        return;

    showInformation(QStringLiteral("Operação realizada com sucesso !!!"));
    // Clearing comes after the recording routines have printed, since the receipts read Label6,
    // ValorEntrada and ValorRecebimento, which are reset here.
    LimpaVendaGravada();

    if (dm_.ModoOffline && ServidorDisponivel(dm_)) {
        dm_.MensagemErro(ConexaoRestabelecida);
        close();
        return;
    }
    if (TEFCancelado) {
        dm_.MensagemErro(QStringLiteral("Transação de Venda ou Recebimento realizada com sucesso, porém o T.E.F. foi "
                                        "cancelado!!! Use o P.O.S. para refazer a transação!!!"));
        close();
    }
}

// CodigoAtendente starts as the session user, or 0 without a session, and the modal form may
// replace it. The form is skipped for receipts, for agreements and for a loaded pre-sale, whose
// seller line comes from its own rows.
void TPDV::EscolheVendedor()
{
    CodigoAtendente = dm_.usuarioSessao() ? int(dm_.usuarioSessao()->codigo) : 0;
    const QString tipo = Label8->text();
    // The salesperson form sets CodigoAtendente; when it cannot be opened the
    // sale goes on the session user's name.
    if (PreVendaCarregada == 0 && ExigeVendedor && tipo != Recebimento && tipo != Convenio)
        ChamaFormulario(QStringLiteral("TSelVendedor"), ModoFormulario::Modal);
    // This must follow the modal form, as the line is looked up by the code chosen there.
    LinhaVendedor = PreVendaCarregada != 0 ? LinhaVendedorPreVenda() : gravacao_->LinhaVendedor(CodigoAtendente);
}

// DISTINCT folds the rows of one seller into a single row, so a pre-sale of five items by seller
// 7, ANA, gives "|VENDEDOR(A): 7 - ANA". No row, or two different sellers, gives an empty line.
QString TPDV::LinhaVendedorPreVenda()
{
    // The pre-sale's seller, when its rows name exactly one.
    dm_.QEXEC.fecha();
    dm_.QEXEC.setSql(QStringLiteral("SELECT DISTINCT P.CODIGOVENDEDOR, F.NOME FROM PREVENDA P\n"
                                    "INNER JOIN FUNCIONARIOS F ON P.CODIGOVENDEDOR = F.CODIGO\n"
                                    "WHERE PREVENDA = :PREVENDA"));
    // QEXEC belongs to the data module and is reused, so conditions and order set by an earlier
    // use are emptied before this statement runs.
    dm_.QEXEC.setWhere({});
    dm_.QEXEC.setOrdem({});
    dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), std::int64_t(PreVendaCarregada));
    std::vector<fb::Row> vendedores;
    try {
        dm_.QEXEC.percorre([&vendedores](const fb::Row &linha) { vendedores.push_back(linha); });
    } catch (...) {
        // The query is closed on the failing path too, and the error then goes on to the caller.
        dm_.QEXEC.fecha();
        throw;
    }
    dm_.QEXEC.fecha();
    if (vendedores.size() != 1)
        return {};
    // The inner join drops rows whose CODIGOVENDEDOR is null, which is why the value is read here
    // without a fallback.
    return QStringLiteral("|VENDEDOR(A): ") + QString::number(*vendedores.front().integer(QStringLiteral("CODIGOVENDEDOR")))
           + QStringLiteral(" - ") + vendedores.front().string(QStringLiteral("NOME"));
}

// Leaves the sale by the same path as the operator pressing ESC twice. The key variable is made
// anew on each pass, so a change made to it by the handler cannot reach the second one.
void TPDV::CancelaVendaNaoGravada()
{
    for (int vez = 0; vez < 2; ++vez) {
        int esc = Qt::Key_Escape;
        FormKeyDown(esc);
    }
}

// Gathers what the recording needs from the sale's board, the screen and the open queries, so it
// must run before LimpaVendaGravada resets them. The customer, down payment, instalments and
// billing class are filled only for a credit sale.
DadosVenda TPDV::dadosDaVenda(bool aPrazo)
{
    const QuadroVenda q = quadro();
    DadosVenda dados;
    dados.leQuadro(q);
    dados.caixa = terminal_.caixa;
    dados.preVenda = PreVendaCarregada;
    dados.codigoAtendente = CodigoAtendente;
    dados.valorDinheiro = hhfCurrencyEdit1->value();
    // A visible Image3 marks a sale under a medicine programme, and its Tag tells which one. A Tag
    // never set reads as 0 and so counts as FARM.POPULAR; a value other than 0 or 1 leaves pbm
    // untouched.
    const bool programa = !Image3->isHidden();
    dados.farmaciaPopular = programa;
    dados.solicitacao = programa ? SolicitacaoFP : 0;
    dados.cupomFiscalPrograma = programa ? CupomFiscalPrograma : 0;
    if (programa && Image3->property("Tag").toInt() == 0)
        dados.pbm = QStringLiteral("FARM.POPULAR");
    else if (programa && Image3->property("Tag").toInt() == 1)
        dados.pbm = QStringLiteral("E-PHARMA");
    dados.idSessao = gravacao_->sessaoAberta(terminal_.caixa);
    if (aPrazo) {
        // The customer chosen for the credit sale is the customer query's row.
        const fb::Row *cliente = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
        dados.codigoCliente = cliente ? int(cliente->integer(QStringLiteral("CODIGO")).value_or(0)) : 0;
        // The comparison ignores case and outer spaces, so " nenhum " also means no agreement and
        // the field keeps its default.
        if (cliente && cliente->string(QStringLiteral("CONVENIO")).trimmed().toUpper() != QLatin1String("NENHUM"))
            dados.convenio = int(cliente->integer(QStringLiteral("CONVENIOS")).value_or(0));
        dados.entrada = ValorEntrada;
        dados.numeroParcelas = ParcelasVenda;
        const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
        dados.classeCobranca = padrao ? int(padrao->integer(QStringLiteral("CCUSTOPDV")).value_or(0)) : 0;
    }
    return dados;
}

// The items are read again first, so the check for an empty sale sees the current rows. A false
// result at any step makes GravaVenda stop before clearing the screen.
bool TPDV::GravaVendaVista()
{
    refrescaItens();
    if (dm_.TBAuxVendas.vazia()) {
        dm_.MensagemErro(QStringLiteral("Falha ao gravar dados!!! Repita esta venda!!!"));
        CancelaVendaNaoGravada();
        return false;
    }
    if (!ConfirmaVendaPrograma(false))
        return false;
    const std::optional<VendaGravada> venda = gravacao_->gravaVendaVista(dadosDaVenda(false));
    if (!venda)
        return false;
    // Printing follows a recorded sale, so the operator's answer to the print question does not
    // change the result.
    if (ImprimirComprovante)
        ImprimeComprovanteDaVenda(*venda, false);
    return true;
}

// Same order of steps as the cash sale, but the data carry the credit fields and the receipt lists
// the instalments returned by the recording.
bool TPDV::GravaVendaPrazo()
{
    refrescaItens();
    if (dm_.TBAuxVendas.vazia()) {
        dm_.MensagemErro(QStringLiteral("Falha ao gravar produtos da venda!!! Repita esta venda!!!"));
        CancelaVendaNaoGravada();
        return false;
    }
    if (!ConfirmaVendaPrograma(true))
        return false;
    const std::optional<VendaGravada> venda = gravacao_->gravaVendaPrazo(dadosDaVenda(true));
    if (!venda)
        return false;
    if (ImprimirComprovante)
        ImprimeComprovanteDaVenda(*venda, true);
    return true;
}

bool TPDV::GravaRecebimento()
{
    // Returning true lets GravaVenda go on to clear the screen, with no procedure run and no
    // receipt printed.
    if (ValorRecebimento == Money())
        return true; // nothing to record
    DadosBaixa baixa;
    baixa.caixa = terminal_.caixa;
    baixa.codigoCliente = ClienteRecebimento;
    baixa.diaDebito = DiaRecebimento;
    baixa.valorPago = ValorRecebimento;
    baixa.multaManual = ValorAcrescimoDesconto;
    baixa.valorDinheiro = hhfCurrencyEdit1->value();
    baixa.seletivo = SeletivoRecebimento;
    baixa.idSessao = gravacao_->sessaoAberta(terminal_.caixa);
    if (!gravacao_->gravaBaixa(baixa))
        return false;
    // The mark is set only after the procedure succeeded; a failed one returns above and leaves
    // the board unmarked.
    quadro().grava(QuadroVenda::RecebimentoBaixado, true);
    for (Consulta *consulta : {&dm_.TBAuxCartao, &dm_.TBAuxCheques}) {
        if (consulta->aberta())
            consulta->atualiza();
    }
    if (ImprimirComprovante) {
        // Dated by the clock of the checkout, never by the day passed to the procedure.
        Memo1->setPlainText(ComprovantePagamento(DadosEmpresa::daLinha(dm_.TBPadrao.linhaAtual()), Label6->text(),
                                                 Clock::today(), ValorRecebimento)
                                .join(u'\n'));
        PerguntaImpressao();
    }
    return true;
}

// The settlement is identified by its remittance rather than by a customer, and no receipt is
// printed for it.
bool TPDV::GravaConvenio()
{
    DadosBaixaConvenio baixa;
    baixa.caixa = terminal_.caixa;
    baixa.remessa = RemessaRecebimento;
    baixa.valorDinheiro = hhfCurrencyEdit1->value();
    baixa.idSessao = gravacao_->sessaoAberta(terminal_.caixa);
    if (!gravacao_->gravaBaixaConvenio(baixa))
        return false;
    quadro().grava(QuadroVenda::RecebimentoBaixado, true);
    for (Consulta *consulta : {&dm_.TBAuxCartao, &dm_.TBAuxCheques}) {
        if (consulta->aberta())
            consulta->atualiza();
    }
    return true;
}

// Items and instalments come from the rows the recording returned, not from the screen's queries.
// The finished text goes through Memo1, where PerguntaImpressao picks it up.
void TPDV::ImprimeComprovanteDaVenda(const VendaGravada &venda, bool aPrazo)
{
    DadosComprovanteVenda comprovante;
    comprovante.empresa = DadosEmpresa::daLinha(dm_.TBPadrao.linhaAtual());
    comprovante.momento = Clock::now();
    comprovante.cliente = Label6->text();
    comprovante.linhaVendedor = LinhaVendedor;
    for (const fb::Row &linha : venda.itens)
        comprovante.itens.push_back(ItemComprovante::daLinha(linha));
    comprovante.entrega = LocalEntrega(Money());
    if (aPrazo) {
        const GravacaoVenda::ClienteComprovante cliente = gravacao_->dadosCliente(codigoDoRotulo(Label6->text()));
        comprovante.controle = cliente.matricula;
        comprovante.convenio = cliente.convenio;
        comprovante.entrada = ValorEntrada;
        for (const fb::Row &linha : venda.parcelas)
            comprovante.parcelas.push_back({linha.date(QStringLiteral("VENCIMENTO")).value_or(QDate()),
                                            linha.money(QStringLiteral("VALOR")).value_or(Money())});
    }
    const QStringList linhas = aPrazo ? ComprovanteVendaPrazo(comprovante) : ComprovanteVendaVista(comprovante);
    Memo1->setPlainText(linhas.join(u'\n'));
    PerguntaImpressao();
}

// Memo1 must be filled beforehand. Its text is read once, so all copies are equal; each yes prints
// one and asks again, and a first no prints none.
void TPDV::PerguntaImpressao()
{
    const QStringList linhas = Memo1->toPlainText().split(u'\n');
    while (askYesNo(QStringLiteral("Imprimir comprovante?")))
        ImprimeACBR(linhas, PortaImpressora, AvancosComprovante);
}

// Puts the screen back to an empty cash sale, the kind GravaVenda will find in Label8 unless it is
// changed.
void TPDV::LimpaVendaGravada()
{
    refrescaItens();
    ZeraArquivoIni();
    SeletivoRecebimento = QStringLiteral("N");
    Label6->setText(QStringLiteral("Nenhum"));
    Label8->setText(VendaAVista);
    Label10->setText(QStringLiteral("Dinheiro"));
    for (QLabel *valor : {Label11, Label12, Label13, Label17, Label18, Label20, Label27, Label28, Label29})
        valor->setText(QStringLiteral("R$ 0,00"));
    ValorAcrescimoDesconto = Money();
    Edit1->clear();
    hhfCurrencyEdit1->setValue(Money());
    TotalCheques = Money();
    TotalCartoes = Money();
    TotalVenda = Money();
    // A number left here would make EscolheVendedor skip the salesperson form and put the old
    // pre-sale's seller on the next sale.
    PreVendaCarregada = 0;
    ContadorItem = 1;
    ValorEntrada = Money();
    ValorRecebimento = Money();
    Label15->setText(QStringLiteral("Valor da Compra"));
    mostraPagina(PaginaItens);
    Panel14->hide();
    // Left visible, the image would make dadosDaVenda record the next sale under the programme.
    Image3->hide();
    mostraPainelLivre();
}

} // namespace dolvero::pos
