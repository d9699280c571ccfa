/*
 * Builds the company form over the single TBPadrao row, checks it and posts it. The text fields
 * and the state reach the row through VinculoCampo bindings, while the city combo is kept in step
 * by hand: the row's signals lead to mostraCidade, which fills and selects, and the combos' own
 * handlers write CODIGOMUNICIPIO back. Saving must deliver the bindings, refresh the city, run the
 * checks, set CIDADE and then post, because the checks read the row rather than the controls, with
 * the city as the one exception.
 */
#include "backoffice/configuracoes/TDadosEmpresa.h"

#include "backoffice/configuracoes/ConsultasConfiguracao.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/VinculoCampo.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/inicio/DadosEmpresa.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QStringList TDadosEmpresa::Estados{
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
    QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
    QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
    QStringLiteral("SP"), QStringLiteral("TO")};

namespace {

// Makes an edit owned by pai and bound to one column of the row. QLineEdit applies the maximum
// length to text set by code as well as to typing, so tamanho must not be smaller than what the
// column may hold.
QLineEdit *campo(QWidget &pai, Consulta &padrao, const char *nome, const char *coluna, int tamanho)
{
    auto *edit = new QLineEdit(&pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    VinculoCampo::liga(padrao, QLatin1String(coluna), *edit);
    return edit;
}

} // namespace

// The controls have to exist before ligaEventos, mostraCidade and DataSourceStateChange run, since
// all three use the combos or the buttons. The last two calls set the starting state, which no
// signal has announced to this window yet.
TDadosEmpresa::TDadosEmpresa(TDatacliente &dm, QWidget *parent)
    : FormularioPadrao(dm, QStringLiteral("DadosEmpresa"), QStringLiteral("Dados da Empresa"), parent)
    , QMunicipios(dm.cria(consultas::QMunicipios, *this))
{
    Consulta &padrao = TBPadrao;

    DBERazaoSocial = campo(*this, padrao, "DBERazaoSocial", "RAZAOSOCIAL", 60);
    DBENome = campo(*this, padrao, "DBENome", "NOME", 60);
    DBEEndereco = campo(*this, padrao, "DBEEndereco", "ENDERECO", 70);
    DBENumero = campo(*this, padrao, "DBENumero", "NUMERO", 10);
    DBEComplemento = campo(*this, padrao, "DBEComplemento", "COMPLEMENTO", 60);
    DBEBairro = campo(*this, padrao, "DBEBairro", "BAIRRO", 40);
    DBCBEstado = new QComboBox(this);
    DBCBEstado->setObjectName(QStringLiteral("DBCBEstado"));
    // A blank first entry stands for a row with no state; dadoRecusado refuses to save while
    // ESTADO is empty.
    DBCBEstado->addItem(QString());
    DBCBEstado->addItems(Estados);
    VinculoCampo::liga(padrao, QStringLiteral("ESTADO"), *DBCBEstado);
    // Gets no VinculoCampo, because it shows names while the row holds a code: mostraCidade brings
    // the code in and DBLCBCidadeClick takes it out.
    DBLCBCidade = new QComboBox(this);
    DBLCBCidade->setObjectName(QStringLiteral("DBLCBCidade"));
    DBLCBCidade->setMinimumContentsLength(30);
    DBECep = campo(*this, padrao, "DBECep", "CEP", 10);
    DBECgc = campo(*this, padrao, "DBECgc", "CGC", 18);
    DBEInscricaoEstadual = campo(*this, padrao, "DBEInscricaoEstadual", "INSCRICAOESTADUAL", 25);
    DBEInscricaoMunicipal = campo(*this, padrao, "DBEInscricaoMunicipal", "INSCRICAOMUNICIPAL", 25);
    DBEContato = campo(*this, padrao, "DBEContato", "CONTATO", 60);
    DBETelefone = campo(*this, padrao, "DBETelefone", "TELEFONE", 20);
    DBEFax = campo(*this, padrao, "DBEFax", "FAX", 20);
    DBEEmail = campo(*this, padrao, "DBEEmail", "EMAIL", 100);
    DBENomeContabilista = campo(*this, padrao, "DBENomeContabilista", "NOMECONTABILISTA", 60);
    DBECpfContabilista = campo(*this, padrao, "DBECpfContabilista", "CPFCONTABILISTA", 18);
    DBECrcContabilista = campo(*this, padrao, "DBECrcContabilista", "CRCCONTABILISTA", 20);

    auto *grade = new QGridLayout;
    int linha = 0;
    // Puts the label in coluna and its control in the next column of the current linha, which is
    // captured by reference, so each ++linha below moves to a new row. With coluna 0 and largura 3
    // the control covers columns 1 to 3; with coluna 2 it sits in column 3.
    const auto rotulo = [&](const QString &texto, QWidget *controle, int coluna, int largura = 1) {
        auto *label = new QLabel(texto, this);
        label->setBuddy(controle);
        grade->addWidget(label, linha, coluna);
        grade->addWidget(controle, linha, coluna + 1, 1, largura);
    };
    rotulo(QStringLiteral("Razão Social *"), DBERazaoSocial, 0, 3);
    ++linha;
    rotulo(QStringLiteral("Nome Fantasia *"), DBENome, 0, 3);
    ++linha;
    rotulo(QStringLiteral("Endereço *"), DBEEndereco, 0);
    rotulo(QStringLiteral("Número *"), DBENumero, 2);
    ++linha;
    rotulo(QStringLiteral("Complemento"), DBEComplemento, 0);
    rotulo(QStringLiteral("Bairro *"), DBEBairro, 2);
    ++linha;
    rotulo(QStringLiteral("Estado *"), DBCBEstado, 0);
    rotulo(QStringLiteral("Cidade *"), DBLCBCidade, 2);
    ++linha;
    rotulo(QStringLiteral("CEP *"), DBECep, 0);
    rotulo(QStringLiteral("CNPJ *"), DBECgc, 2);
    ++linha;
    rotulo(QStringLiteral("Inscrição Estadual"), DBEInscricaoEstadual, 0);
    rotulo(QStringLiteral("Inscrição Municipal"), DBEInscricaoMunicipal, 2);
    ++linha;
    rotulo(QStringLiteral("Contato *"), DBEContato, 0);
    rotulo(QStringLiteral("Telefone"), DBETelefone, 2);
    ++linha;
    rotulo(QStringLiteral("Fax"), DBEFax, 0);
    rotulo(QStringLiteral("E-mail"), DBEEmail, 2);
    ++linha;
    rotulo(QStringLiteral("Contabilista"), DBENomeContabilista, 0, 3);
    ++linha;
    rotulo(QStringLiteral("CPF do Contabilista"), DBECpfContabilista, 0);
    rotulo(QStringLiteral("CRC do Contabilista"), DBECrcContabilista, 2);
    // Columns 1 and 3 hold the controls, so they take the extra width and the labels do not.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(linhaDosBotoes());
    resize(720, 420);

    ligaEventos();
    mostraCidade();
    DataSourceStateChange();
    new AvancaComEnter(*this);
}

TDadosEmpresa::~TDadosEmpresa() = default;

void TDadosEmpresa::ligaEventos()
{
    Consulta &padrao = TBPadrao;
    connect(&padrao, &Consulta::estadoMudou, this, safeSlot(this, [this] { DataSourceStateChange(); }));
    connect(&padrao, &Consulta::dadosMudaram, this, safeSlot(this, [this] { mostraCidade(); }));
    // QComboBox emits activated only for a choice by the user, so the selection mostraCidade makes
    // by code does not come back as a click.
    connect(DBCBEstado, &QComboBox::activated, this, safeSlot(this, [this] { estadoEscolhido(); }));
    connect(DBLCBCidade, &QComboBox::activated, this, safeSlot(this, [this] { DBLCBCidadeClick(); }));
}

void TDadosEmpresa::DataSourceStateChange()
{
    habilitaBotoes(TBPadrao.editando());
    mostraCidade();
}

// Runs at each change of the row's data or state, so the query is repeated only when ESTADO
// differs from the state the list was filled for. The selection is redone on each call, as the
// code may change while the state stays.
void TDadosEmpresa::mostraCidade()
{
    const QString estado = texto("ESTADO");
    // listaLida_ is needed for the first call: estadoDaLista_ starts empty and would equal the
    // state of a row that has none, leaving the list unread.
    if (!listaLida_ || estado != estadoDaLista_) {
        QMunicipios.parametro(QStringLiteral("ESTADO"), estado);
        QMunicipios.parametro(QStringLiteral("NOME"), QString());
        QMunicipios.abre();
        const QSignalBlocker bloqueio(DBLCBCidade);
        // The first item added to an empty QComboBox becomes current, so a refill must be followed
        // by the selection below, or the first city would look chosen.
        DBLCBCidade->clear();
        for (const fb::Row &municipio : QMunicipios.linhas())
            DBLCBCidade->addItem(municipio.string(colunas::QMunicipios::Nome),
                                 QVariant::fromValue(municipio.integer(colunas::QMunicipios::Id).value_or(0)));
        // Recorded only after the list is filled, so a query that throws is tried again at the
        // next call.
        estadoDaLista_ = estado;
        listaLida_ = true;
    }
    const std::optional<std::int64_t> codigo = fb::toInteger(TBPadrao.campo(QStringLiteral("CODIGOMUNICIPIO")));
    const QSignalBlocker bloqueio(DBLCBCidade);
    // findData gives -1 for a code that is not in this state's list, and a null code gives -1 too.
    // dadoRecusado and estadoEscolhido both take that index as "no city".
    DBLCBCidade->setCurrentIndex(codigo ? DBLCBCidade->findData(QVariant::fromValue(*codigo)) : -1);
}

// Works from the ESTADO already in the row. If the row holds a city of SP and the state becomes
// RJ, the new list lacks its code, the index is -1 and CODIGOMUNICIPIO is set to null, so a city
// must be chosen again before saving.
void TDadosEmpresa::estadoEscolhido()
{
    // A city of another state is no city of this one.
    Consulta &padrao = TBPadrao;
    if (!padrao.editando())
        return;
    mostraCidade();
    if (DBLCBCidade->currentIndex() < 0 && !fb::isNull(padrao.campo(QStringLiteral("CODIGOMUNICIPIO"))))
        padrao.setCampo(QStringLiteral("CODIGOMUNICIPIO"), fb::Value{});
}

void TDadosEmpresa::DBLCBCidadeClick()
{
    Consulta &padrao = TBPadrao;
    const int indice = DBLCBCidade->currentIndex();
    if (indice < 0)
        return;
    // Choosing a city may be the first change to the row, so the edit is opened before the column
    // is set.
    if (!padrao.editando())
        padrao.edita();
    padrao.setCampo(QStringLiteral("CODIGOMUNICIPIO"), std::int64_t(DBLCBCidade->itemData(indice).toLongLong()));
}

// Answers null when everything passes, leaving mensagem untouched. The order of the tests decides
// which message is seen first, and the later ones rely on the earlier: the state is known to be
// filled when the state registration is checked.
QWidget *TDadosEmpresa::dadoRecusado(QString &mensagem) const
{
    const struct
    {
        const char *coluna;
        QWidget *controle;
        const char *texto;
    } obrigatorios[] = {
        {"RAZAOSOCIAL", DBERazaoSocial, "É obrigatório o preenchimento da Razão Social da empresa!!!"},
        {"NOME", DBENome, "É obrigatório o preenchimento do Nome Fantasia da empresa!!!"},
        {"ENDERECO", DBEEndereco, "É obrigatório o preenchimento do endereço da empresa!!!"},
        {"NUMERO", DBENumero, "É obrigatório o preenchimento do número de endereço da empresa!!!"},
        {"BAIRRO", DBEBairro, "É obrigatório o preenchimento do bairro da empresa!!!"},
        {"ESTADO", DBCBEstado, "É obrigatório o preenchimento do estado da empresa!!!"},
    };
    for (const auto &obrigatorio : obrigatorios) {
        const QString valor = texto(obrigatorio.coluna);
        // The address number has its own test of blank, picked by comparing the control; the other
        // columns only have to be non-empty.
        const bool emBranco = obrigatorio.controle == DBENumero ? numeroEmBranco(valor) : valor.isEmpty();
        if (emBranco) {
            mensagem = QString::fromUtf8(obrigatorio.texto);
            return obrigatorio.controle;
        }
    }
    // Judged by the combo and not by the column, so a code that does not belong to the state's
    // list is refused like a missing one. This needs mostraCidade to have run on the current row,
    // which BtnGravaClick sees to.
    if (DBLCBCidade->currentIndex() < 0) {
        mensagem = QStringLiteral("É obrigatório o preenchimento da cidade da empresa!!!");
        return DBLCBCidade;
    }
    if (texto("CEP").isEmpty()) {
        mensagem = QStringLiteral("É obrigatório o preenchimento do CEP da empresa!!!");
        return DBECep;
    }
    if (const documentos::Validacao cnpj = documentos::validaCNPJ(texto("CGC")); !cnpj.valido()) {
        mensagem = cnpj.mensagem;
        return DBECgc;
    }
    // Optional: blank passes, and a filled one is checked by the rules of the row's state.
    if (const QString inscricao = texto("INSCRICAOESTADUAL"); !inscricao.isEmpty()) {
        if (const documentos::Validacao ie = documentos::validaInscricaoEstadual(inscricao, texto("ESTADO"));
            !ie.valido()) {
            mensagem = ie.mensagem;
            return DBEInscricaoEstadual;
        }
    }
    if (texto("CONTATO").isEmpty()) {
        mensagem = QStringLiteral("É obrigatório o preenchimento do nome do contato da empresa!!!");
        return DBEContato;
    }
    return nullptr;
}

// Also answers true when no edit is open, as nothing is left to save.
bool TDadosEmpresa::BtnGravaClick()
{
    Consulta &padrao = TBPadrao;
    // What the controls hold reaches the row before it is checked.
    for (VinculoCampo *vinculo : findChildren<VinculoCampo *>())
        vinculo->entrega();
    if (!padrao.editando())
        return true;
    // The delivery may have changed ESTADO or the code, so the list and its selection are brought
    // up to date before the city is judged.
    mostraCidade();
    QString mensagem;
    if (QWidget *controle = dadoRecusado(mensagem)) {
        showNotice(mensagem);
        controle->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Done after the checks, when an entry is sure to be selected; the name then matches the
    // CODIGOMUNICIPIO being posted.
    padrao.setCampo(QStringLiteral("CIDADE"), DBLCBCidade->currentText());
    // A post the row's rules refused (they have said why) is no save.
    const bool gravou = padrao.grava();
    DataSourceStateChange();
    return gravou;
}

// The city combo has no binding to restore it, so DataSourceStateChange selects the row's city
// again after the cancel.
void TDadosEmpresa::BtnCancelaClick()
{
    TBPadrao.cancela();
    DataSourceStateChange();
}

} // namespace dolvero::retaguarda
