#include "backoffice/catalogo/TFrmClassePrecos.h"

#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/PrecosCatalogo.h"
#include "backoffice/data/TDatacliente.h"
#include "common/ui/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

namespace {

bool saiCustoOuMargemDaClasse(PrecosCatalogo &precos)
{
    return saiCustoOuMargem(precos, CadastroPrecos::ClassePrecos);
}

} // namespace

TFrmClassePrecos::TFrmClassePrecos(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm.TBClassePreco, parent)
{
    setObjectName(QStringLiteral("FrmClassePrecos"));
    setWindowTitle(QStringLiteral("Classe de Preços"));
    bipaAntesDeExcluir = true;
    BtnSair->setText(QStringLiteral("&Fechar"));

    // The prices are not shown in the grid.
    montaPesquisa(QStringLiteral("Digite o código ou nome da classe de preços"), QStringLiteral("NOME"),
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                   {QStringLiteral("NOME"), QStringLiteral("Nome da Classe de Preços")}});
    QWidget *dados = pagina(QStringLiteral("Dados"));
    DBEditNome = campoTexto(dados, QStringLiteral("Nome da Classe de Preços"), QStringLiteral("NOME"), 60);
    campoPreco(dados, QStringLiteral("Pr. Custo"), QStringLiteral("PRECOCUSTO"));
    campoPreco(dados, QStringLiteral("Lucro %"), QStringLiteral("LUCRO"));
    campoPreco(dados, QStringLiteral("Pr. Venda"), QStringLiteral("PRECOVENDA"));

    // "Período da Promoção:" start "até" end, on one line.
    auto *periodo = new QWidget(dados);
    auto *linha = new QHBoxLayout(periodo);
    linha->setContentsMargins(0, 0, 0, 0);
    const auto data = [&](const QString &campo) {
        auto *edit = new QLineEdit(periodo);
        edit->setObjectName(QStringLiteral("DBEdit") + campo);
        edit->setMaxLength(10);
        liga(campo, *edit, QStringLiteral("DD/MM/YYYY"));
        return edit;
    };
    DBEditInicioProm = data(QStringLiteral("DATAINICIOPROM"));
    DBEditFinalProm = data(QStringLiteral("DATAFINALPROM"));
    linha->addWidget(DBEditInicioProm);
    linha->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linha->addWidget(DBEditFinalProm);
    poeNaPagina(dados, QStringLiteral("Período da Promoção:"), periodo);

    campoPreco(dados, QStringLiteral("Desconto Promocional à Vista"), QStringLiteral("DESCPROMVISTA"));
    campoPreco(dados, QStringLiteral("Desconto Promocional a Prazo"), QStringLiteral("DESCPROMPRAZO"));
    campoPreco(dados, QStringLiteral("Preço Prom. à Vista"), QStringLiteral("PRECOPROMVISTA"));
    campoPreco(dados, QStringLiteral("Preço Prom. a Prazo"), QStringLiteral("PRECOPROMPRAZO"));

    const std::pair<const char *, RegraPrecos> regras[] = {
        {"PRECOCUSTO", saiCustoOuMargemDaClasse}, {"LUCRO", saiCustoOuMargemDaClasse},
        {"PRECOVENDA", saiPrecoVenda},            {"DESCPROMVISTA", saiDesconto},
        {"DESCPROMPRAZO", saiDesconto},           {"PRECOPROMVISTA", saiPrecoPromocional},
        {"PRECOPROMPRAZO", saiPrecoPromocional},
    };
    for (const auto &[campo, regra] : regras) {
        // After the binding has handed the typed value to its field.
        connect(Precos.at(QLatin1String(campo)), &QLineEdit::editingFinished, this,
                safeSlot(this, [this, regra = regra] { saiCampoPreco(consulta(), regra); }));
    }

    dm.ConfiguraPesquisa(dm.TBClassePreco);
    abrePesquisa();
    resize(600, 600);
}

QLineEdit *TFrmClassePrecos::campoPreco(QWidget *pagina, const QString &rotulo, const QString &campo)
{
    QLineEdit *edit = campoTexto(pagina, rotulo, campo);
    Precos[campo] = edit;
    return edit;
}

QWidget *TFrmClassePrecos::primeiroCampo()
{
    return DBEditNome;
}

void TFrmClassePrecos::valida()
{
    if (const std::optional<FalhaCadastro> falha = VerificaClassePrecos(consulta())) {
        const auto campo = Precos.find(falha->campo);
        recusa(campo != Precos.end() ? campo->second : nullptr, falha->mensagem);
    }
}

void TFrmClassePrecos::aoFechar()
{
    consulta().fecha();
}

} // namespace dolvero::retaguarda
