#pragma once

// What the tests of the listings share: the shop database with a data
// module, the form opened from the main window's item by its class name,
// and "Imprimir" answered as the user does, in either layout.

#include "backoffice/relatorios/FormulariosListagens.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/relatorio/FormularioRelatorio.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/relatorio/VisualizacaoMatricial.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/common/relatorio/LeitorPdf.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace dolvero::test {

class ListagensTeste : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        retaguarda::registraFormulariosListagens();
        DolveroConfig(dm.pastaPrograma()).setPortaMatricial(porta());
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    QString porta() const { return pasta.path(QStringLiteral("LPT1.prn")); }

    // The window as the main window's item opens it (modeless), a fresh one.
    template <class Formulario>
    Formulario &abre(const char *classe)
    {
        delete form.data();
        ChamaFormulario(QString::fromLatin1(classe), ModoFormulario::Mostra, &principal);
        auto *aberto = principal.findChild<Formulario *>();
        if (!aberto)
            throw std::logic_error(std::string(classe) + " did not open");
        form = aberto;
        aberto->activateWindow();
        QApplication::setActiveWindow(aberto);
        return *aberto;
    }

    // "Imprimir" with "Matricial": the dot-matrix pages the preview shows,
    // one after the other (the preview closed without printing); empty
    // when no preview came.
    QString matricial(FormularioRelatorio &janela)
    {
        janela.RBMatricial->click();
        QString texto;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            auto *previa = qobject_cast<VisualizacaoMatricial *>(&dialogo);
            ASSERT_NE(previa, nullptr);
            for (const QStringList &folha : previa->folhas())
                texto += folha.join(u'\n') + u'\n';
            previa->BtnFechar->click();
        });
        janela.BtnImprimir->click();
        return texto;
    }

    // "Imprimir" with "Laser ou Tinta": the text of the preview's pages as
    // they stand on the page; empty when no preview came.
    QString laser(FormularioRelatorio &janela)
    {
        janela.RBLaser->click();
        Paginas paginas;
        bool previa = false;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            auto *visualizacao = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            ASSERT_NE(visualizacao, nullptr);
            previa = true;
            paginas = visualizacao->paginas();
            visualizacao->BtnFechar->click();
        });
        janela.BtnImprimir->click();
        if (!previa)
            return {};
        const QString arquivo = pasta.path(QStringLiteral("relatorio.pdf"));
        salvaPdf(paginas, arquivo);
        paginasLaser = textoDasPaginas(arquivo, true);
        return paginasLaser.join(u'\n');
    }

    // A date typed over a field's mask, as the user types it.
    static void digita(QLineEdit *campo, const char *data)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromLatin1(data));
    }

    static void escolhe(ListaConsulta *lista, const QString &texto)
    {
        ASSERT_TRUE(lista->isEnabled());
        ASSERT_TRUE(lista->escolheTexto(texto)) << texto.toStdString();
    }

    // A product of the catalogue; its class, subclass and laboratory as
    // codes (0: none).
    void produto(const QString &codigo, const QString &nome, const char *estoque, const char *custo = "1.00",
                 const char *venda = "2.00", int secao = 0, int subsecao = 0, int laboratorio = 0)
    {
        const auto codigoOuNulo = [](int c) { return c ? fb::Value(std::int64_t(c)) : fb::Value(); };
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, ESTOQUEATUAL, PRECOCUSTO, "
                                  "PRECOVENDA, SECAO, SUBSECAO, LABORATORIO) VALUES (?, ?, 'UN', "
                                  "CAST(? AS NUMERIC(15,3)), CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,4)), "
                                  "?, ?, ?)"),
                   {codigo, nome, QString::fromLatin1(estoque), QString::fromLatin1(custo), QString::fromLatin1(venda),
                    codigoOuNulo(secao), codigoOuNulo(subsecao), codigoOuNulo(laboratorio)});
    }

    // A sale row of a product; cancelled on a day when `cancelamento` is valid.
    void venda(const QString &codigo, const QDate &data, const char *quantidade, const QDate &cancelamento = {})
    {
        db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                  "CANCELAMENTO) VALUES (1, ?, '10:00', ?, 'X', CAST(? AS NUMERIC(15,3)), ?)"),
                   {data, codigo, QString::fromLatin1(quantidade),
                    cancelamento.isValid() ? fb::Value(cancelamento) : fb::Value()});
    }

    QStringList paginasLaser; // of the last laser preview

    Clock::Fixed relogio{QDateTime(QDate(2027, 2, 10), QTime(9, 30))};
    QWidget principal;
    QPointer<FormularioRelatorio> form;
};

} // namespace dolvero::test
