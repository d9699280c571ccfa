#include "backoffice/catalogo/TFrmClassePrecos.h"

#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/PrecosCatalogo.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dolvero::retaguarda {

namespace {

bool saiCustoOuMargemDaClasse(PrecosCatalogo &precos)
{
    return saiCustoOuMargem(precos, CadastroPrecos::ClassePrecos);
}

} // namespace

TFrmClassePrecos::TFrmClassePrecos(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBClassePreco, parent)
{
    setObjectName(QStringLiteral("FrmClassePrecos"));
    setWindowTitle(QStringLiteral("Classe de Preços"));
    bipaAntesDeExcluir = true;
    // The prices are not shown in the grid.
    montaPesquisa(u"Digite o código ou nome da classe de preços",
                  {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome da Classe de Preços"}});
    const auto preco = [this](const char *campo) { return &Precos[QLatin1String(campo)]; };
    pagina(u"Dados")
        .texto(u"NOME", u"Nome da Classe de Preços", &DBEditNome)
        .texto(u"PRECOCUSTO", u"Pr. Custo", preco("PRECOCUSTO"))
        .texto(u"LUCRO", u"Lucro %", preco("LUCRO"))
        .texto(u"PRECOVENDA", u"Pr. Venda", preco("PRECOVENDA"))
        .controle(u"Período da Promoção:", periodoDaPromocao())
        .texto(u"DESCPROMVISTA", u"Desconto Promocional à Vista", preco("DESCPROMVISTA"))
        .texto(u"DESCPROMPRAZO", u"Desconto Promocional a Prazo", preco("DESCPROMPRAZO"))
        .texto(u"PRECOPROMVISTA", u"Preço Prom. à Vista", preco("PRECOPROMVISTA"))
        .texto(u"PRECOPROMPRAZO", u"Preço Prom. a Prazo", preco("PRECOPROMPRAZO"));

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
    resize(600, 600);
}

QWidget *TFrmClassePrecos::periodoDaPromocao()
{
    auto *periodo = new QWidget;
    auto *linha = new QHBoxLayout(periodo);
    linha->setContentsMargins(0, 0, 0, 0);
    DBEditInicioProm = campoTexto(periodo, {}, QStringLiteral("DATAINICIOPROM"));
    DBEditFinalProm = campoTexto(periodo, {}, QStringLiteral("DATAFINALPROM"));
    linha->addWidget(DBEditInicioProm);
    linha->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linha->addWidget(DBEditFinalProm);
    return periodo;
}

void TFrmClassePrecos::valida()
{
    if (const std::optional<FalhaCadastro> falha = VerificaClassePrecos(consulta())) {
        const auto campo = Precos.find(falha->campo);
        recusa(campo != Precos.end() ? campo->second : nullptr, falha->mensagem);
    }
}

} // namespace dolvero::retaguarda
