-- The station finds a box's product by its code, and joins the order item to it. Without an
-- index the product list is read whole, and the planner guessing it long builds a Bloom
-- filter over every order item of the plant's history for each box.
CREATE INDEX IF NOT EXISTS torva_ven.ix_produto_codigo ON produto (codigo_produto);
