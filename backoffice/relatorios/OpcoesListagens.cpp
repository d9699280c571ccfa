/*
 * Builds the small option controls that the report forms put together in their constructors. The
 * widget helpers make a control under the given owner, set the object name asked for and return
 * it; Qt's parent relation later disposes of it, so callers keep plain pointers. Placing the
 * controls is left to the caller or to the line helper, while the period helper lays out its own
 * box.
 */
#include "backoffice/relatorios/OpcoesListagens.h"

#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/texto/FormatoData.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace dolvero::retaguarda {

QRadioButton *opcaoListagem(QWidget *dono, const char *nome, const QString &texto)
{
    auto *opcao = new QRadioButton(texto, dono);
    opcao->setObjectName(QString::fromLatin1(nome));
    return opcao;
}

QCheckBox *caixaListagem(QWidget *dono, const char *nome, const QString &texto)
{
    auto *caixa = new QCheckBox(texto, dono);
    caixa->setObjectName(QString::fromLatin1(nome));
    return caixa;
}

QLineEdit *dataListagem(QWidget *dono, const char *nome, const QDate &data)
{
    QLineEdit *campo = campoData(dono, QString::fromLatin1(nome));
    campo->setText(data.toString(FormatoData));
    return campo;
}

ListaConsulta *listaListagem(QWidget *dono, const char *nome, Consulta &lista, const QString &valor,
                             const QString &texto, bool abre)
{
    auto *combo = new ListaConsulta(dono);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->setMinimumWidth(220);
    combo->fonte(lista, valor, texto);
    if (abre)
        lista.abre();
    return combo;
}

QBoxLayout *linhaListagem(QBoxLayout *coluna, std::initializer_list<QWidget *> controles)
{
    auto *linha = new QHBoxLayout;
    for (QWidget *controle : controles)
        linha->addWidget(controle);
    // The stretch takes the spare width, so the controls stay together at the left.
    linha->addStretch();
    coluna->addLayout(linha);
    return linha;
}

// The fields belong to the box. The caller's pointers are set through the references, so whatever
// they held before is overwritten.
QGroupBox *periodoListagem(QWidget *dono, const QString &titulo, QLineEdit *&de, QLineEdit *&ate)
{
    auto *periodo = new QGroupBox(titulo, dono);
    de = campoData(periodo, QStringLiteral("MaskEdit1"));
    ate = campoData(periodo, QStringLiteral("MaskEdit2"));
    auto *linha = new QHBoxLayout(periodo);
    linha->addWidget(new QLabel(QStringLiteral("De"), periodo));
    linha->addWidget(de);
    linha->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linha->addWidget(ate);
    linha->addStretch();
    return periodo;
}

} // namespace dolvero::retaguarda
