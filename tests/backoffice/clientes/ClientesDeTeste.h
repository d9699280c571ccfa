/*
 * Seeds rows by plain SQL and opens the two registers on demand, so a test first inserts what it
 * needs and then calls an opener. Both openers go through one template, which parents the form to
 * a shared bare widget and remembers it in a guarded pointer. Teardown uses those pointers to
 * destroy whatever is still open. Money is passed to the helpers as whole cents.
 */
#pragma once

#include "backoffice/clientes/TCadAss.h"
#include "backoffice/convenios/TConvenios.h"
#include "common/login/UsuarioSessao.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace dolvero::test {

// The shop database with its administrator logged in to the back office,
// customers, agreements and subsections written straight into the tables,
// and the customer and agreement registers opened as the main window opens
// them.
class ClientesDeTeste : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        entraComoAdministrador();
    }

    void TearDown() override
    {
        // A guarded pointer is null when the form was never opened or is already gone, and
        // deleting null does nothing. Deleting here also detaches the form from principal, which
        // would otherwise destroy it later.
        delete cadastro.data();
        delete convenios.data();
        deletePendingWindows();
    }

    // Scale 2 puts the point before the last two digits: 8450 is stored as 84.50.
    static fb::Value centavos(std::int64_t valor) { return fb::Numeric{valor, 2}; }

    void cliente(std::int64_t codigo, const QString &nome, fb::Value convenio = {})
    {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (?, ?, ?)"),
                   {codigo, nome, convenio});
    }

    void convenio(std::int64_t codigo, std::int64_t interno, const QString &nome)
    {
        db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME) VALUES (?, ?, ?)"),
                   {codigo, interno, nome});
    }

    void subsecao(std::int64_t codigo, const QString &nome)
    {
        // Section 1 is inserted by the first call only, so a test can add several subsections.
        if (quantos(QStringLiteral("SELECT COUNT(*) FROM SECAO WHERE CODIGO = 1")) == 0)
            db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
        db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (?, ?, 1)"), {codigo, nome});
    }

    // An instalment of a customer: its value and what was paid of it, in cents.
    void parcela(std::int64_t cliente, const QDate &vencimento, std::int64_t valor, std::int64_t pago,
                 const QString &descricao = QStringLiteral("PARCELA"), std::int64_t venda = 0)
    {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO,"
                                  " VALOR, VALORPAGO, VALORRESTANTE, MULTA) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                   {cliente, venda, descricao, vencimento, centavos(valor), centavos(pago), centavos(valor - pago)});
    }

    std::int64_t quantos(const QString &sql, const std::vector<fb::Value> &parametros = {})
    {
        // Needs a query returning a row with a non-null column named COUNT, as an unaliased
        // COUNT(*) gives.
        return *db.query(sql, parametros).front().integer(QStringLiteral("COUNT"));
    }

    template <class Formulario>
    Formulario &abre(QPointer<Formulario> &form)
    {
        form = new Formulario(dm, &principal);
        mostraAtiva(*form);
        return *form;
    }

    retaguarda::TCadAss &abreClientes() { return abre(cadastro); }
    retaguarda::TConvenios &abreConvenios() { return abre(convenios); }

    QWidget principal;
    QPointer<retaguarda::TCadAss> cadastro;
    QPointer<retaguarda::TConvenios> convenios;
};

} // namespace dolvero::test
