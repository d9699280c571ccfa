#pragma once

#include "common/consulta/Consulta.h"
#include "common/janelas/EventosEspacados.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Exportação de Preços de Produtos": writes this shop's products,
// laboratories, classes and subclasses (all of them, or those changed since
// a date) as the catalogue transport script EXPORTAPRODUTOS.SQL
// (ScriptPrecos: Latin-1, CR LF) in the program's folder and compresses it
// into EXPORTAPRODUTOS.EXP, which goes to the other shops by mail or by
// hand. Opened only by the main window's handler (no menu item).
class TFrmExportaPreco : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmExportaPreco(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ArquivoSql;          // "EXPORTAPRODUTOS.SQL"
    static const QString ArquivoExp;          // "EXPORTAPRODUTOS.EXP"
    static const QString NenhumaAlteracao;    // "Nenhuma alteração para exportar!!!"
    static const QString FalhaAnexar;         // "Falha ao anexar o arquivo ao email!!!"

    // What is exported, in the order of the file.
    Consulta &QProdutos;
    Consulta &QLaboratorios;
    Consulta &QSecao;
    Consulta &QSubsecao;

    QRadioButton *RBTodos;        // "Exportar todos os produtos"
    QRadioButton *RBModificados;  // "Exportar somente produtos modificados desde"
    QLineEdit *EditData;          // DD/MM/YYYY, today minus 7 days at first
    QCheckBox *CBEstoques;        // "Exportar Estoque Mínimo e Estoque Ideal"
    QCheckBox *CBAnexar;          // "Anexar ao Microsoft Outlook após gerar o arquivo"
    QProgressBar *GaugeProdutos;
    QProgressBar *GaugeLaboratorios;
    QProgressBar *GaugeClasse;
    QProgressBar *GaugeSubclasse;
    QPushButton *BtnGerar;        // "Gerar Arquivo de Exportação"

    void BtnGerarClick();

    // Closes the window's datasets, then the window.
    void done(int resultado) override;

private:
    // The date the rows must have changed since; nothing (after the notice)
    // when the typed date is not one.
    std::optional<QDate> desde();
    // Writes the file and compresses it; false (after the message) when one
    // of them failed.
    bool geraArquivos(const QString &sql, const QString &exp);
    void deixaPassarEventos();

    TDatacliente &dm_;
    EventosEspacados ultimosEventos_{QEventLoop::ExcludeUserInputEvents};
};

} // namespace dolvero::retaguarda
