#pragma once

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/login/UsuarioSessao.h"
#include "common/dinheiro/Quantity.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <QTest>

#include <deque>
#include <functional>

namespace dolvero::test {

// A back-office data module of one computer, connected as the application
// user to the shop database, with the first employee logged in.
class ModuloEstoque
{
public:
    explicit ModuloEstoque(const ShopDatabase &db)
    {
        dm.ParametrosIBDolvero = db.userParams();
        dm.Conecta();
        const fb::Row funcionario =
            db.query(QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM FUNCIONARIOS ORDER BY CODIGO")).front();
        usuario.codigo = *funcionario.integer(QStringLiteral("CODIGO"));
        usuario.nome = funcionario.string(QStringLiteral("NOME"));
        dm.iniciaSessao(usuario);
    }

    // A dataset of the definition, as a window of this computer makes it;
    // gone before the module.
    Consulta &consulta(const DefinicaoConsulta &definicao) { return dm.cria(definicao, donoDasConsultas); }

    ScratchDir pasta;
    retaguarda::TDatacliente dm{pasta.path()};
    UsuarioSessao usuario;
    QObject donoDasConsultas;
};

// Products made of raw materials: P1 (5.000 in stock) and P2 (1.000) of raw
// material 1, ESSENCIA (10.000), at 0.500 and 2.000 of it per unit; raw
// material 2, GLICERINA, has no product.
inline void cadastraProdutosEMateriasPrimas(const ShopDatabase &db)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LABORATORIO PAINEIRA')"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE) VALUES "
                              "(1, 'ESSENCIA', 10.000, 'L')"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE) VALUES "
                              "(2, 'GLICERINA', 3.000, 'L')"));
    const QString produto = QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, LABORATORIO, ESTOQUEATUAL, MATERIAPRIMA,"
        " QUANTIDADECONVERSAO, CODIGOAUXILIAR) VALUES (?, ?, ?, ?, 15001, ?, ?, ?, ?)");
    db.execute(produto, {QStringLiteral("P1"), QStringLiteral("COLONIA"), QStringLiteral("100 ML"),
                         QStringLiteral("FR"), fb::Numeric{5000, 3}, std::int64_t(1), fb::Numeric{500, 3},
                         QStringLiteral("AUX1")});
    db.execute(produto, {QStringLiteral("P2"), QStringLiteral("SABONETE"), QStringLiteral("LIQUIDO"),
                         QStringLiteral("UN"), fb::Numeric{1000, 3}, std::int64_t(1), fb::Numeric{2000, 3},
                         QStringLiteral("AUX2")});
}

// A stock as the database holds it ("7,500"); "NULL" for none.
inline QString estoque(const ShopDatabase &db, const QString &sql, const fb::Value &chave)
{
    const std::vector<fb::Row> linhas = db.query(sql, {chave});
    if (linhas.empty())
        return QStringLiteral("sem linha");
    const std::optional<Quantity> q = fb::toQuantity(linhas.front().at(0));
    return q ? q->format() : QStringLiteral("NULL");
}

inline QString estoqueProduto(const ShopDatabase &db, const char *codigo)
{
    return estoque(db, QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"),
                   QString::fromLatin1(codigo));
}

inline QString estoqueMateriaPrima(const ShopDatabase &db, std::int64_t codigo)
{
    return estoque(db, QStringLiteral("SELECT ESTOQUE FROM MATERIAPRIMA WHERE CODIGO = ?"), codigo);
}

inline std::int64_t contagem(const ShopDatabase &db, const QString &sql)
{
    return *fb::toInteger(db.query(sql).front().at(0));
}

// Answers the message boxes with the given answers in turn (Ok once they
// are used up, or for a box with only Ok) and keeps what was asked.
class RespostasEmOrdem
{
public:
    explicit RespostasEmOrdem(std::deque<ModalResult> respostas = {}) : respostas_(std::move(respostas)) {}

    DialogHost::MessageAnswerer answerer()
    {
        return [this](const MessageRequest &pedido) {
            perguntas.push_back(pedido);
            const bool soOk = pedido.buttons.size() == 1;
            if (soOk || respostas_.empty())
                return pedido.buttons.front();
            const ModalResult resposta = respostas_.front();
            respostas_.pop_front();
            return resposta;
        };
    }

    QStringList textos() const { return texts(perguntas); }

    std::vector<MessageRequest> perguntas;

private:
    std::deque<ModalResult> respostas_;
};

// Selects what an edit holds, so that what is typed next replaces it.
inline void selecionaTudo(QDialog &form)
{
    QTest::keyClick(keyTarget(form), Qt::Key_A, Qt::ControlModifier);
}

} // namespace dolvero::test
