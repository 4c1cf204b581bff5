-- The station finds a box's product by its code, and joins the order item to it: without an
-- index every box reads the whole product list.
CREATE INDEX IF NOT EXISTS ix_produto_codigo ON torva_ven.produto (codigo_produto);
