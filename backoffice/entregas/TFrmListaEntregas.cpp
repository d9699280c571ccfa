/*
 * Runs the dialog that picks pending deliveries, gives them to a courier and shows the printed
 * list. The first show clears old marks, opens the sector and courier lists, sets the fixed
 * parameters of the delivery query and loads it through FiltraSetor. Marks are posted to the
 * deliveries as they are made, so GerarLista reads them from the rows of the query and not from
 * the grid. Only the deliveries of the sector being shown take part in a list.
 */
#include "backoffice/entregas/TFrmListaEntregas.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "backoffice/entregas/Entregas.h"
#include "backoffice/entregas/ProdutosEntrega.h"
#include "backoffice/entregas/RelatorioEntregas.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmListaEntregas::MensagemSemEntregador = QStringLiteral("Selecione o entregador!!!");

namespace {
constexpr Coluna Marca = colunas::TBEntregas::MarcarParaEntrega;
}

TFrmListaEntregas::TFrmListaEntregas(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBEntregas(dm.cria(consultas::TBEntregas, *this))
    , TBSetores(dm.cria(consultas::QSetoresLista, *this))
    , TBEntregadores(dm.cria(consultas::QEntregadoresLista, *this))
    , TBVendas(dm.cria(consultas::QProdutosEntrega, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmListaEntregas"));
    setWindowTitle(QStringLiteral("Geração da Lista de Entregas"));

    auto *setores = new QGroupBox(QStringLiteral("Setor de Entrega"), this);
    auto *linhaSetores = new QHBoxLayout(setores);
    RadioTodosSetores = new QRadioButton(QStringLiteral("Todos os Setores"), setores);
    RadioSomenteSetor = new QRadioButton(QStringLiteral("Somente o Setor"), setores);
    ComboSetor = new ListaConsulta(setores);
    ComboSetor->fonte(TBSetores, colunas::QSetoresLista::Codigo, colunas::QSetoresLista::Nome);
    linhaSetores->addWidget(RadioTodosSetores);
    linhaSetores->addWidget(RadioSomenteSetor);
    linhaSetores->addWidget(ComboSetor, 1);
    // clicked rather than toggled: moving from one radio to the other toggles both and would
    // reopen the query twice.
    for (QRadioButton *r : {RadioTodosSetores, RadioSomenteSetor})
        connect(r, &QRadioButton::clicked, this, safeSlot(this, [this] { FiltraSetor(); }));
    // activated comes only from a choice by the user, so mostraValor in showEvent does not filter
    // before the parameters are set. While RadioTodosSetores is checked, a choice here still
    // reloads every sector.
    connect(ComboSetor, &QComboBox::activated, this, safeSlot(this, [this] { FiltraSetor(); }));

    GridEntregas = gradeLeitura(this, QStringLiteral("GridEntregas"));
    (new ModeloConsulta(TBEntregas,
                        {{colunas::TBEntregas::Data, QStringLiteral("Data")},
                         {colunas::TBEntregas::Nome, QStringLiteral("Nome"), {}, 200},
                         {colunas::TBEntregas::Endereco, QStringLiteral("Endereço"), {}, 220},
                         {colunas::TBEntregas::Bairro, QStringLiteral("Bairro"), {}, 120},
                         {Marca, QStringLiteral("Entregar"), {}, 60, false, QStringLiteral("Y")}},
                        this))
        ->acompanha(*GridEntregas);
    connect(GridEntregas, &QTableView::clicked, this, safeSlot(this, [this](const QModelIndex &indice) {
                // Columns count from zero in the order given to the model above: Data is 0 and the
                // mark is 4. Moving or inserting a column means changing this number. trocaMarca
                // then works on the current row of TBEntregas, not on the index clicked.
                if (indice.column() == 4)
                    trocaMarca();
            }));
    GridProdutos = gradeLeitura(this, QStringLiteral("GridProdutos"));
    (new ModeloConsulta(TBVendas, colunasProdutosEntrega(), this))->acompanha(*GridProdutos);
    connect(&TBEntregas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { mostraProdutos(); }));

    BtnMarcar = new QPushButton(QStringLiteral("Marcar todas"), this);
    BtnDesmarcar = new QPushButton(QStringLiteral("Desmarcar todas"), this);
    // Marks the deliveries of the sector shown; those of other sectors keep what they have.
    connect(BtnMarcar, &QPushButton::clicked, this, safeSlot(this, [this] { gravaEmTodas(TBEntregas, Marca, QStringLiteral("Y")); }));
    connect(BtnDesmarcar, &QPushButton::clicked, this,
            safeSlot(this, [this] { gravaEmTodas(TBEntregas, Marca, QStringLiteral("N")); }));
    ComboEntregador = new ListaConsulta(this);
    // Only a source and no liga: the choice is not tied to the current delivery, and is written to
    // the marked ones by GerarLista.
    ComboEntregador->fonte(TBEntregadores, colunas::QEntregadoresLista::Codigo, colunas::QEntregadoresLista::Nome);
    BtnGerar = new QPushButton(QStringLiteral("Gerar Lista"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(BtnGerar, &QPushButton::clicked, this, safeSlot(this, [this] { GerarLista(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnMarcar);
    botoes->addWidget(BtnDesmarcar);
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Entegador"), this));
    botoes->addWidget(ComboEntregador, 1);
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnFechar);

    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(setores);
    corpo->addWidget(GridEntregas, 2);
    corpo->addWidget(new QLabel(QStringLiteral("Produtos da Entrega"), this));
    corpo->addWidget(GridProdutos, 1);
    corpo->addLayout(botoes);
    resize(860, 600);
}

void TFrmListaEntregas::showEvent(QShowEvent *event)
{
    // Runs on the first show only: restoring a minimized window also sends a show event, and
    // repeating this would wipe the marks made so far.
    if (!aberta_) {
        aberta_ = true;
        // Marks left by an earlier list, in any sector, are gone.
        desmarcaPendentes(dm_.QExec);
        TBSetores.abre();
        TBEntregadores.abre();
        // Neither option is checked: the first sector by name.
        if (!TBSetores.vazia())
            ComboSetor->mostraValor(TBSetores.linhas().front()[colunas::QSetoresLista::Codigo]);
        // These four parameters are set once and stay for the life of the form. They must be in
        // place before FiltraSetor, which changes only the sector and opens the query again with
        // the rest as it was.
        TBEntregas.parametro(QStringLiteral("NOME"), QString());
        TBEntregas.parametro(QStringLiteral("DATAINICIAL"), QDate(1950, 1, 1));
        TBEntregas.parametro(QStringLiteral("DATAFINAL"), QDate(9999, 12, 31));
        TBEntregas.parametro(QStringLiteral("ENTREGUE"), parametroEntregue(SituacaoEntrega::Pendentes));
        FiltraSetor();
    }
    QDialog::showEvent(event);
}

void TFrmListaEntregas::FiltraSetor()
{
    std::optional<std::int64_t> setor;
    // An empty optional means every sector, so a combo without a value has to become -1; passing
    // its empty result on would show all of them. With sector 3 chosen the filter gets 3. Neither
    // radio is checked at the start, which falls on this side and uses the combo.
    if (!RadioTodosSetores->isChecked())
        setor = fb::toInteger(ComboSetor->valor()).value_or(-1);
    filtraSetor(TBEntregas, setor);
    mostraProdutos();
}

void TFrmListaEntregas::mostraProdutos()
{
    mostraProdutosDaEntrega(TBEntregas, TBVendas);
}

void TFrmListaEntregas::trocaMarca()
{
    if (TBEntregas.vazia())
        return;
    // A null mark counts as unmarked: null and 'N' become 'Y', and 'Y' becomes 'N'.
    const bool marcada = fb::toText(TBEntregas.campo(Marca)).value_or(QString()) == QLatin1String("Y");
    TBEntregas.edita();
    TBEntregas.setCampo(Marca, marcada ? QStringLiteral("N") : QStringLiteral("Y"));
    // Posted at once, so the mark is already in the row when GerarLista reads it and no save
    // button is needed.
    TBEntregas.grava();
}

void TFrmListaEntregas::GerarLista()
{
    const auto entregador = fb::toInteger(ComboEntregador->valor());
    // Stops before anything is written, so the deliveries keep the courier they had.
    if (!entregador) {
        showNotice(MensagemSemEntregador);
        ComboEntregador->setFocus();
        return;
    }
    // The courier is written before the rows are copied, so the copies are taken from the
    // deliveries as they stand after the assignment.
    atribuiEntregador(TBEntregas, *entregador);
    // Copies, since the report takes its rows over while TBEntregas goes on feeding the grid. Of
    // five deliveries shown with two marked 'Y', two are printed; with none marked the report
    // still opens, without deliveries.
    std::vector<fb::Row> marcadas;
    for (const fb::Row &linha : TBEntregas.linhas())
        if (fb::toText(linha[Marca]).value_or(QString()) == QLatin1String("Y"))
            marcadas.push_back(linha);
    relatorioListaEntregas(std::move(marcadas), ComboEntregador->currentText()).visualiza(this);
}

void TFrmListaEntregas::reject()
{
    // No question about an open edit, unlike TFrmEntregas: here each mark is posted as soon as it
    // is made.
    TBEntregas.fecha();
    QDialog::reject();
}

} // namespace dolvero::retaguarda
